#pragma once

#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "openLocation": directions between two points (coordinates as
// text) in the map app `appName` names. `travelmode` must be present; null means none given.
// A plain object: equal only to itself.
struct IOSOpenLocation : record::Identity<IOSOpenLocation> {
    std::string appName;
    std::string originLatitude;
    std::string originLongitude;
    std::string destinationLatitude;
    std::string destinationLongitude;
    std::optional<std::string> travelmode;

    static constexpr auto fields() {
        using L = IOSOpenLocation;
        using record::required;
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ios.IOSOpenLocation",
                              required("appName", &L::appName),
                              required("originLatitude", &L::originLatitude),
                              required("originLongitude", &L::originLongitude),
                              required("destinationLatitude", &L::destinationLatitude),
                              required("destinationLongitude", &L::destinationLongitude),
                              required("travelmode", &L::travelmode));
    }
};

}  // namespace tarvo::minimalviewframe

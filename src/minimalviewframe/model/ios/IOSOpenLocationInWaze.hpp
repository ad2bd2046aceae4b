#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "openLocationInWaze": one point (coordinates as text), the
// navigate value (must be present; null means none given) and the zoom, a whole number given
// quoted or bare. A plain object: equal only to itself.
struct IOSOpenLocationInWaze : record::Identity<IOSOpenLocationInWaze> {
    std::string latitude;
    std::string longitude;
    std::optional<std::string> navigate;
    std::int32_t zoom = 0;

    static constexpr auto fields() {
        using W = IOSOpenLocationInWaze;
        using record::required;
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSOpenLocationInWaze",
            required("latitude", &W::latitude), required("longitude", &W::longitude),
            required("navigate", &W::navigate), required("zoom", &W::zoom));
    }
};

}  // namespace tarvo::minimalviewframe

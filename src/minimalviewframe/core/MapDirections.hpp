#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo::minimalviewframe {

// Directions in an outside map app, as the minimal frame's screen opens them. The bridge's
// "openLocation" and "openLocationInWaze" answer the page with what these return; a failure
// they throw (an address that could not be built) reaches the page as a failure call.
class MapDirections {
public:
    MapDirections() = default;
    MapDirections(const MapDirections&) = delete;
    MapDirections& operator=(const MapDirections&) = delete;
    virtual ~MapDirections() = default;

    // Directions between two points in the app `appName` names; false when no app of that
    // name is known.
    virtual bool openLocation(const std::string& appName, const std::string& originLatitude,
                              const std::string& originLongitude,
                              const std::string& destinationLatitude,
                              const std::string& destinationLongitude,
                              const std::optional<std::string>& travelmode) = 0;
    // A point in Waze; a negative zoom is left out.
    virtual bool openLocationInWaze(const std::string& latitude, const std::string& longitude,
                                    const std::optional<std::string>& navigate,
                                    std::int32_t zoom) = 0;
};

}  // namespace tarvo::minimalviewframe

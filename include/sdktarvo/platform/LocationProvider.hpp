#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <memory>
#include <optional>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// The application's location authorisation, numbered as hosts know it. A provider may answer
// a value outside these (readers must cope).
namespace location_authorization {
inline constexpr std::int32_t notDetermined = 0;
inline constexpr std::int32_t restricted = 1;
inline constexpr std::int32_t denied = 2;
inline constexpr std::int32_t authorizedAlways = 3;
inline constexpr std::int32_t authorizedWhenInUse = 4;
}  // namespace location_authorization

// Degrees, WGS 84.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const Coordinate&) const = default;
};

// What the platform knows of the device's location. It never asks the user for permission and
// never starts updates itself: whoever owns the platform's location client (the host) does.
// Main thread.
class SDKT_EXPORT LocationProvider {
  public:
    LocationProvider() = default;
    LocationProvider(const LocationProvider&) = delete;
    LocationProvider& operator=(const LocationProvider&) = delete;
    virtual ~LocationProvider() = default;

    // Whether location services are on for the device.
    virtual bool servicesEnabled() const = 0;
    // The application's authorisation (location_authorization values).
    virtual std::int32_t authorizationStatus() const = 0;
    // The location last determined, or none when there is none yet.
    virtual std::optional<Coordinate> lastKnownLocation() const = 0;
    // Asks for the best accuracy the device offers from the next fix on.
    virtual void requestBestAccuracy() = 0;
};

// The platform's provider.
SDKT_EXPORT std::shared_ptr<LocationProvider> makePlatformLocationProvider();

}  // namespace tarvo::platform

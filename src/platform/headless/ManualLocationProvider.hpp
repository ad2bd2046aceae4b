#pragma once

#include <cstdint>
#include <optional>

#include "platform/LocationProvider.hpp"

namespace tarvo::platform::headless {

// A location the test sets and moves: services on, authorisation not determined and no
// location until the test says otherwise.
class ManualLocationProvider final : public LocationProvider {
  public:
    bool servicesEnabled() const override { return servicesEnabled_; }
    std::int32_t authorizationStatus() const override { return status_; }
    std::optional<Coordinate> lastKnownLocation() const override { return location_; }
    void requestBestAccuracy() override { ++bestAccuracyRequests_; }

    void setServicesEnabled(bool enabled) { servicesEnabled_ = enabled; }
    void setAuthorizationStatus(std::int32_t status) { status_ = status; }
    void moveTo(std::optional<Coordinate> location) { location_ = location; }
    int bestAccuracyRequests() const { return bestAccuracyRequests_; }

  private:
    bool servicesEnabled_ = true;
    std::int32_t status_ = location_authorization::notDetermined;
    std::optional<Coordinate> location_;
    int bestAccuracyRequests_ = 0;
};

}  // namespace tarvo::platform::headless

#include "platform/LocationProvider.hpp"

namespace tarvo::platform {
namespace {

// A system without a location service the library talks to: services off.
class NoLocationProvider final : public LocationProvider {
  public:
    bool servicesEnabled() const override { return false; }
    std::int32_t authorizationStatus() const override {
        return location_authorization::notDetermined;
    }
    std::optional<Coordinate> lastKnownLocation() const override { return std::nullopt; }
    void requestBestAccuracy() override {}
};

}  // namespace

std::shared_ptr<LocationProvider> makePlatformLocationProvider() {
    return std::make_shared<NoLocationProvider>();
}

}  // namespace tarvo::platform

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/LateInit.hpp"
#include "platform/LocationProvider.hpp"

namespace tarvo::resourcedevice {

// Whether the app may read the location, and the last known location as
// {"latitude":"…","longitude":"…"} to a callback. It never asks for permission and never
// starts updates: that is the host's business. It is nobody's location delegate, so the
// callback is called only from `getLocation`. Calling thread; nothing locked.
class GPSFunctionalityService {
  public:
    using LocationCallback = std::function<void(std::optional<std::string>)>;

    explicit GPSFunctionalityService(
        std::shared_ptr<platform::LocationProvider> locationManager =
            platform::makePlatformLocationProvider());

    // Keeps the callback, replacing the one before.
    void passCallBack(LocationCallback lCallback);
    // When the app is authorised (when in use or always) and a location is known, calls the
    // callback once, synchronously, with the location text. Without a callback by then it
    // throws the uninitialized-property failure naming "lCallback".
    void getLocation();
    // Services on and the app authorised; writes one line saying which.
    bool checkPermission();

    // The location text: each number in the records' float text ("20.0", "5.0E-4", "-0.0").
    static std::string locationText(const platform::Coordinate& coordinate);

  private:
    std::shared_ptr<platform::LocationProvider> locationManager_;
    foundation::LateInit<LocationCallback> lCallback_{"lCallback"};
};

}  // namespace tarvo::resourcedevice

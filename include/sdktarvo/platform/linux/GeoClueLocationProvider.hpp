#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/LocationProvider.hpp"

namespace tarvo::platform::linux_impl {

// The location as GeoClue2 knows it, through one client per process. The host starts the
// client (`start`) on the GLib main thread once it wants locations; nothing in the library
// starts it. States, as docs/devices.md maps them:
//   not started, or starting        services on,  not determined (0), no location
//   running                         services on,  authorised when in use (4), last fix
//   refused (access denied)         services on,  denied (2)
//   no GeoClue or no system bus     services off, not determined (0)
//   stopped by GeoClue (inactive)   services off, denied (2)
// `requestBestAccuracy` asks for the exact level from the next start on.
class SDKT_EXPORT GeoClueLocationProvider final : public LocationProvider {
  public:
    GeoClueLocationProvider();
    ~GeoClueLocationProvider() override;

    // The process's provider, which makePlatformLocationProvider answers.
    static std::shared_ptr<GeoClueLocationProvider> shared();

    // Starts the client for the application's desktop id (its .desktop file's name without
    // the extension). Asynchronous: the state changes on the GLib main context. A running or
    // starting client is left as it is.
    void start(const std::string& desktopId);
    // Stops the client; the state goes back to not started and the location is forgotten.
    void stop();

    bool servicesEnabled() const override;
    std::int32_t authorizationStatus() const override;
    std::optional<Coordinate> lastKnownLocation() const override;
    void requestBestAccuracy() override;

    // Whether a start is still waiting for GeoClue's answer.
    bool starting() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::platform::linux_impl

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <string_view>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/ui/Image.hpp"

namespace tarvo::platform {

// The host application's images, looked up by name: the screens ask for
// "LogoHeaderTarvoPay" (the logo of the bars), "splashLogo" (the ID-card scan's logo),
// "infoAlertIcon" (the no-internet dialog's icon and the scan's hints) and "errorAlertIcon"
// (the unreadable-photo dialog's icon). A host gives its own through HostWindow::Settings.
// It is asked each time a screen shows one of them, so a port whose images cost work keeps
// what it answered. Main thread only.
class SDKT_EXPORT AssetProvider {
  public:
    AssetProvider() = default;
    AssetProvider(const AssetProvider&) = delete;
    AssetProvider& operator=(const AssetProvider&) = delete;
    virtual ~AssetProvider() = default;

    // The image of that name, or null when the host has none: the screen then leaves its slot
    // empty (keeping its size) and logs nothing.
    virtual std::shared_ptr<const ui::Image> image(std::string_view name) const = 0;
};

}  // namespace tarvo::platform

#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/PathMonitor.hpp"

#include "platform/ui/ScreenRegistry.hpp"
#include "toolscreens/CardDialogController.hpp"

namespace tarvo::toolscreens {

// The no-internet dialog: "Internet no disponible" on a card over the dimmed presenter. Its
// button and its icon close it and then open the device's Wi-Fi settings, where the platform
// can open them. Presented over the current context with a cross-dissolve. Main thread only.
class AlertViewController final : public CardDialogController {
  public:
    // The Wi-Fi page of the system settings.
    static constexpr std::string_view kWifiSettingsUrl = "App-prefs:root=WIFI";

    AlertViewController(const platform::ui::Coder& coder,
                        std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    std::string_view className() const override { return "AlertViewController"; }

    // Dismisses, then opens the Wi-Fi settings only when the URL opener can.
    void okButtonPressed() override;

  protected:
    Style style() override;
};

// Presents `dialog` over `presenter` as the no-internet dialog is shown: over the current
// context, cross-dissolve, animated. A dialog already on screen stays as it is (the request is
// logged and ignored).
void presentNoInternetDialog(platform::ui::ViewController& presenter,
                             const std::shared_ptr<platform::ui::ViewController>& dialog);

// Starts watching the network path for a screen that shows the no-internet dialog: each update
// is logged, and `noInternet` runs at every one that uses no Wi-Fi, cellular or wired
// interface: a wired-only path counts as connected, a path with none of the three (or no
// primary connection at all) does not. What `noInternet` throws is logged. The watch ends
// with the monitor answered.
std::unique_ptr<platform::PathMonitor> watchForNoInternet(
    const platform::ui::ScreenEnvironment& environment, std::function<void()> noInternet);

// Registers the subsystem's screen classes by their plain names, so that a host storyboard
// can name them: "AlertViewController", "BlackTopbarTarvo".
void registerToolScreens(platform::ui::ScreenRegistry& registry);

}  // namespace tarvo::toolscreens

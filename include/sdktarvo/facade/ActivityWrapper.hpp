#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform::ui {
// A screen of the host's window (on Linux: platform::linux_impl::HostWindow::viewController()).
class ViewController;
}  // namespace tarvo::platform::ui

namespace tarvo::facade {

// The host's view controller as the library opens its screens on it: every facade operation
// that shows a screen builds it through a wrapper and attaches it to the controller (its view
// added to the controller's view, or pushed on the controller's navigation controller). The
// wrapper holds the controller and nothing else; the screens live as long as the host's
// hierarchy holds them, and each call builds a new one.
//
// Classic screens built here all carry the instance id "xxx", which the frame reports as the
// micro-app's open id and by which it picks its "MICROAPP_EVENTS": two classic screens alive
// at once share that id, so each hears the other's events too.
//
// Main thread only. The first wrapper on a controller registers the library's screen classes
// in that controller's screen registry, so that a host storyboard can name them.
//
// The facade's openers take the wrapper as a std::shared_ptr<ActivityWrapper>: some of them
// use it after the call has returned (reopening a micro-app, the scan after the user is
// known), so the host makes it with std::make_shared and may drop its own reference at once.
// A null wrapper opens nothing: the openers that answer a stream fail it, the others print an
// error line.
class SDKT_EXPORT ActivityWrapper {
  public:
    static constexpr const char* kClassicInstanceId = "xxx";

    explicit ActivityWrapper(std::shared_ptr<platform::ui::ViewController> viewController);

    const std::shared_ptr<platform::ui::ViewController>& viewController() const {
        return viewController_;
    }
    // Later calls use the new controller.
    void setViewController(std::shared_ptr<platform::ui::ViewController> viewController);

    // Builds a minimal screen on `url` with `data` as its payment-service configuration and
    // adds its view to the host controller's view, without constraints. `isBackDisabled` has
    // no effect (here and below); only `disableTopBar` reaches the screens. A failure is an
    // error line; the screen may then be missing.
    void showMicroFrontService(const std::string& url, const std::string& data,
                               bool isBackDisabled, bool disableTopBar) const;

    // Builds a minimal screen on the login web app (the start settings' loginWebAppOrigin) at
    // the start `path` (absent: none), adds its view to the host controller's view and pins it
    // to the view's safe-area top and its other three edges. A failure is an error line.
    void showLogin(const std::optional<std::string>& path, bool isBackDisabled,
                   bool disableTopBar) const;

    // As showLogin without the pinning; answers the host controller, whose view now holds the
    // login screen's view. After a failure (an error line): a new, empty controller.
    std::shared_ptr<platform::ui::ViewController> getLoginView(
        const std::optional<std::string>& path, bool isBackDisabled, bool disableTopBar) const;

    // Builds a minimal screen on `url` at the start path "/", adds it and pins it as showLogin
    // does. A failure is an error line.
    void showSite(const std::string& url, bool isBackDisabled, bool disableTopBar) const;

    // Whether the screen of `identifier` is shown: always false, the wrapper keeps no screen.
    bool show(const std::string& identifier) const;

    // Builds a classic screen over `configuration` (a launch configuration) and adds its view
    // to the host controller's view, without constraints. A failure is an error line; nothing
    // is shown then.
    void initView(const std::string& configuration, bool disableTopBar) const;

    // The classic screen initView would build, attached nowhere. Throws a
    // foundation::Failure when it cannot be built (no host controller, a failing build).
    std::shared_ptr<platform::ui::ViewController> getVFC(const std::string& configuration,
                                                         bool disableTopBar) const;

    // Pushes the ID-card scan screen for the user `tarvoId` (the signed-in user's name, which
    // the scan writes into the profile it creates) on the host controller's navigation
    // controller, animated. Without a navigation controller nothing is shown; a failure is an
    // error line.
    void showOCR(const std::string& tarvoId) const;

    // Pushes a new library screen of the class `className` on the host controller's navigation
    // controller, animated: "BlackTopbarTarvo", the connectivity test screen (a public page,
    // and the no-internet dialog whenever the network path uses no Wi-Fi, cellular or wired
    // interface: on Linux, when NetworkManager's primary connection has no Wi-Fi, modem or
    // Ethernet device, or there is none; without NetworkManager no dialog), or another class
    // the screen registry can make. An unknown class, or no navigation
    // controller, shows nothing and is an error line.
    void showScreen(const std::string& className) const;

  private:
    // A minimal screen on `url` with empty data, added to the host view and pinned or not.
    std::shared_ptr<platform::ui::ViewController> addMinimalScreen(
        const std::string& url, const std::optional<std::string>& path, bool disableTopBar,
        bool pinned) const;

    std::shared_ptr<platform::ui::ViewController> viewController_;
};

}  // namespace tarvo::facade

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform::ui {
// A screen of the host's window (on Linux: platform::linux_impl::HostWindow::viewController()).
class ViewController;
}  // namespace tarvo::platform::ui

namespace tarvo::facade {

// The factories of the two frames' screens, for a host that builds a screen itself instead of
// through an ActivityWrapper: a classic screen with an instance id of its own (the id by which
// "MICROAPP_EVENTS", responsePaymentMA among them, reach its page; the wrapper's screens all
// carry "xxx"), or a minimal screen. The screen is attached nowhere: on Linux the host shows
// it with HostWindow::show. Main thread, after initSDK.

// The classic frame's screen, built in code: from an empty coder, in the environment of the
// host controller `uiVC` (filled from the start-up's settings), then configured by its
// customInit with `data` (the launch configuration, unchanged), `type` (the instance id it
// reports as the open id), `uiVC` and `disableTopBar`. Prints the two factory lines around the
// building. Throws a Failure without a host controller, or when building fails.
SDKT_EXPORT std::shared_ptr<platform::ui::ViewController> getViewFrameViewControllerLibrary(
    const std::string& data, const std::string& type,
    const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar);

// The minimal frame's screen, built the same way, configured by its customInit with the
// default launch configuration around `url` and `data` (buildXonfigData), `uiVC`,
// `disableTopBar` and the start `path` (absent: none). Throws as the classic one does.
SDKT_EXPORT std::shared_ptr<platform::ui::ViewController> getMinimalViewFrameViewControllerLibrary(
    const std::string& url, const std::string& data,
    const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar,
    std::optional<std::string> path);

}  // namespace tarvo::facade

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/minimalviewframe/view/FrameScreenHandlers.hpp"

namespace tarvo::platform::ui {
// A screen of the host's window (on Linux: platform::linux_impl::HostWindow::viewController()).
class ViewController;
// A web view's place in a screen (makeWebView).
class WebViewHost;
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

// A screen of the host's own that can carry a minimal frame (minimalviewframe::
// ExportedMinimalViewFrame, SDKTMinimalViewFrame): made in the environment of the host
// controller `uiVC` (the window's metrics, web views, timers and devices, filled from the
// start-up's settings as the library's screens are), empty, and attached nowhere. The page's
// messages and the frame bar's actions go to `handlers`. Its class name is "HostFrameScreen"
// (HostWindow::openScreens). Main thread. Throws a Failure without a host controller.
SDKT_EXPORT std::shared_ptr<platform::ui::ViewController> makeFrameScreen(
    const std::shared_ptr<platform::ui::ViewController>& uiVC,
    minimalviewframe::FrameScreenHandlers handlers);

// A new web view for `screen`, made in the screen's environment as the library's screens make
// theirs (WebKitGTK in a HostWindow), showing nothing until a frame loads its page. Main
// thread. Throws a Failure without a screen.
SDKT_EXPORT std::shared_ptr<platform::ui::WebViewHost> makeWebView(
    const std::shared_ptr<platform::ui::ViewController>& screen);

// Answers the page in `webView` as the frames answer theirs: calls the page's function
// `function` (a global name or a dotted path, such as "executeReturnOperationSuccess" or
// "app.ui.show"; any name JavaScript takes, "ñ" or "函数" included) with `arguments` as
// JavaScript string literals, each escaped so that its text arrives unchanged. Only a function
// the page's own script made is called: a browser built-in ("eval", "Function",
// "setTimeout", "document.write", "location.assign", "window.open",
// "document.body.insertAdjacentHTML", "Reflect.apply" and every other native function) is
// refused in the page, as is a function made with `bind` or a proxy, and nothing runs; `done`
// hears false. The page judges with the browser's built-ins as they were before its own
// script ran: a page that replaced Function.prototype.toString, call, apply or bind,
// Reflect.apply, or a RegExp, String or Array method can neither switch the refusal off nor
// see the call (only the path's own getters run, never with the arguments). The call runs only
// while the web view shows the origin of the page it opened; `done`, when given, hears later
// whether the function was called and returned without throwing, whatever it returned (its
// result is never read). Main thread. Throws a Failure ("IllegalArgumentException"), and
// nothing runs, without a web view or for a name that is neither a global name nor a dotted
// path from one ("import", "new", "this" and the language's other reserved words are no global
// names; "a..b", "1a" and "f()" are no names).
SDKT_EXPORT void callPageFunction(const std::shared_ptr<platform::ui::WebViewHost>& webView,
                                  const std::string& function,
                                  const std::vector<std::string>& arguments,
                                  std::function<void(bool ran)> done = {});

}  // namespace tarvo::facade

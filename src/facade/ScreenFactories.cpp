#include "facade/ScreenFactories.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "facade/MinimalViewFrameViewControllerLibraryKt.hpp"
#include "facade/ScreenSettings.hpp"
#include "platform/ui/ViewController.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "minimalviewframe/view/HostFrameScreen.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/LogLine.hpp"
#include "platform/WebView.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::facade {

namespace {

using platform::ui::ViewController;

// The words the language keeps for itself (strict mode's included), which cannot name a global
// function: `import(...)` would load a module, `new` and `this` are no names at all. After a dot
// they are plain property names (`store.delete`).
bool isReservedWord(std::string_view name) {
    static constexpr std::string_view kWords[] = {
        "await",     "break",   "case",      "catch",      "class",    "const",   "continue",
        "debugger",  "default", "delete",    "do",         "else",     "enum",    "export",
        "extends",   "false",   "finally",   "for",        "function", "if",      "implements",
        "import",    "in",      "instanceof", "interface", "let",      "new",     "null",
        "package",   "private", "protected", "public",     "return",   "static",  "super",
        "switch",    "this",    "throw",     "true",       "try",      "typeof",  "var",
        "void",      "while",   "with",      "yield"};
    return std::find(std::begin(kWords), std::end(kWords), name) != std::end(kWords);
}

// Names whose call compiles a text argument as code: eval, Function (which every function
// reaches as its `constructor`), the timers that take code text and the script loaders.
// Anywhere in a path: `window.eval`, `eval.call` and `page.render.constructor` reach them all
// the same.
bool runsItsArgumentAsCode(std::string_view path) {
    static constexpr std::string_view kNames[] = {
        "eval",         "Function",   "constructor",  "setTimeout",
        "setInterval",  "setImmediate", "execScript", "importScripts"};
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('.', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames)) return true;
        start = end + 1;
    }
    return false;
}

// A global name, not a reserved word, or a dotted path from one: letters, digits, "_" and "$",
// no name starting with a digit, and nothing that runs its argument as code.
bool isScriptName(const std::string& text) {
    if (isReservedWord(std::string_view(text).substr(0, text.find('.')))) return false;
    if (runsItsArgumentAsCode(text)) return false;
    bool nameStart = true;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (nameStart) return false;
            nameStart = true;
        } else if (letter || (digit && !nameStart)) {
            nameStart = false;
        } else {
            return false;
        }
    }
    return !nameStart;
}

void requireHost(const std::shared_ptr<ViewController>& uiVC) {
    if (!uiVC) {
        throw foundation::Failure("IllegalArgumentException", "No host view controller");
    }
}

// Builds a screen of the frames the way both factories do: the first line, the screen from an
// empty coder in the host's environment, its configuration, the second line.
template <class Screen, class Configure>
std::shared_ptr<ViewController> buildFrameScreen(const std::shared_ptr<ViewController>& uiVC,
                                                 Configure&& configure) {
    requireHost(uiVC);
    platform::printLine("#### getViewFrameViewController viewFrameViewController 1  reference {}",
                        platform::shown(uiVC->description()));
    const auto coder = viewframe::createEmptyNSEncoder();
    auto screen = std::make_shared<Screen>(*coder, screenEnvironmentFor(*uiVC));
    configure(*screen);
    platform::printLine("#### getViewFrameViewController viewFrameViewController 2  reference {}",
                        platform::shown(screen->description()));
    return screen;
}

}  // namespace

std::shared_ptr<ViewController> getViewFrameViewControllerLibrary(
    const std::string& data, const std::string& type, const std::shared_ptr<ViewController>& uiVC,
    bool disableTopBar) {
    return buildFrameScreen<viewframe::ViewFrameViewControllerLibrary>(
        uiVC, [&](viewframe::ViewFrameViewControllerLibrary& screen) {
            screen.customInit(data, type, uiVC, disableTopBar);
        });
}

std::shared_ptr<ViewController> MinimalViewFrameViewControllerLibraryKt::
    getMinimalViewFrameViewControllerLibrary(const std::string& url, const std::string& data,
                                             const std::shared_ptr<ViewController>& uiVC,
                                             bool disableTopBar, std::optional<std::string> path) {
    return facade::getMinimalViewFrameViewControllerLibrary(url, data, uiVC, disableTopBar,
                                                            std::move(path));
}

std::shared_ptr<ViewController> getMinimalViewFrameViewControllerLibrary(
    const std::string& url, const std::string& data, const std::shared_ptr<ViewController>& uiVC,
    bool disableTopBar, std::optional<std::string> path) {
    return buildFrameScreen<minimalviewframe::MinimalViewFrameViewControllerLibrary>(
        uiVC, [&](minimalviewframe::MinimalViewFrameViewControllerLibrary& screen) {
            screen.customInit(buildXonfigData(url, data), uiVC, disableTopBar, std::move(path));
        });
}

std::shared_ptr<ViewController> makeFrameScreen(const std::shared_ptr<ViewController>& uiVC,
                                                minimalviewframe::FrameScreenHandlers handlers) {
    requireHost(uiVC);
    return std::make_shared<minimalviewframe::HostFrameScreen>(screenEnvironmentFor(*uiVC),
                                                               std::move(handlers));
}

std::shared_ptr<platform::ui::WebViewHost> makeWebView(
    const std::shared_ptr<ViewController>& screen) {
    if (!screen) throw foundation::Failure("IllegalArgumentException", "No screen");
    return std::make_shared<platform::ui::WebViewHost>(screen->environment().makeWebView());
}

void callPageFunction(const std::shared_ptr<platform::ui::WebViewHost>& webView,
                      const std::string& function, const std::vector<std::string>& arguments,
                      std::function<void(bool ran)> done) {
    if (!webView) throw foundation::Failure("IllegalArgumentException", "No web view");
    if (!isScriptName(function)) {
        throw foundation::Failure("IllegalArgumentException", "Not a script function name");
    }
    // `void`: whatever the function returns (a promise, a node, a symbol) is not sent back, so
    // a call that ran is never reported as failed for a result that cannot cross.
    std::string script = "void " + function + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) script += ", ";
        script += foundation::json::jsStringLiteral(arguments[i], foundation::json::JsQuote::Single);
    }
    script += ");";
    platform::WebView::Completion completion;
    if (done) {
        completion = [done = std::move(done)](const std::optional<platform::JsValue>&,
                                              const std::optional<foundation::Failure>& error) {
            done(!error);
        };
    }
    webView->webView()->evaluateJavaScript(std::move(script), std::move(completion));
}

}  // namespace tarvo::facade

namespace tarvo::viewframe {

// The frame's class member forwards to the facade's factory, which knows the start-up's
// settings the screen's environment is filled from.
std::shared_ptr<platform::ui::ViewController>
ViewFrameViewControllerLibraryKt::getViewFrameViewControllerLibrary(
    const std::string& data, const std::string& type,
    const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar) {
    return facade::getViewFrameViewControllerLibrary(data, type, uiVC, disableTopBar);
}

}  // namespace tarvo::viewframe

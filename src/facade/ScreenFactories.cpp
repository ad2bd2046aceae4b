#include "facade/ScreenFactories.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "facade/MinimalViewFrameViewControllerLibraryKt.hpp"
#include "facade/ScreenSettings.hpp"
#include "platform/ui/ViewController.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/text/Utf16.hpp"
#include "foundation/text/WhiteSpace.hpp"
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

// One name of a path as the page's script would write it: ASCII letters, digits, "_" and "$"
// (no digit first), and any other character but a space or a line end. JavaScript's
// non-ASCII letters are the engine's to know: the name is written into the script as code, so
// a character JavaScript takes for no letter is a syntax error there and nothing runs. Spaces
// and line ends are refused here because they would split the name into words.
bool isNameCharacter(std::string_view rest, bool nameStart, std::size_t& length) {
    const unsigned char c = static_cast<unsigned char>(rest.front());
    length = 1;
    if (c >= 0x80) {
        length = foundation::text::wellFormedUtf8Length(rest);
        if (length == 0) return false;
        const char32_t codePoint = foundation::text::decodeUtf8(rest).codePoint;
        return !foundation::text::isWhiteSpace(codePoint) && codePoint != 0xFEFF;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    const bool digit = c >= '0' && c <= '9';
    return letter || (digit && !nameStart);
}

// A global name, not a reserved word, or a dotted path from one.
bool isScriptPath(std::string_view text) {
    if (isReservedWord(text.substr(0, text.find('.')))) return false;
    bool nameStart = true;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        if (text[i] == '.') {
            if (nameStart) return false;
            nameStart = true;
            length = 1;
        } else if (isNameCharacter(text.substr(i), nameStart, length)) {
            nameStart = false;
        } else {
            return false;
        }
    }
    return !nameStart;
}

// The script that calls the page's function at `path` with `arguments` as string literals,
// through the web view's page caller: only a function the page's own script made is called.
// A built-in is where a text turns into code or markup (eval, Function, the timers,
// document.write, location.assign, window.open, insertAdjacentHTML, and Reflect.apply or
// `call` to reach them), and a bound function may wrap one. The path is read as the page's
// code reads it (a global `const` or `class` included, a getter on the way runs, never with
// the arguments); a method gets its object as `this`.
std::string pageCallScript(std::string_view path, const std::vector<std::string>& arguments) {
    const std::string caller(platform::WebView::pageCallerName);
    std::string list = "[";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) list += ", ";
        list += foundation::json::jsStringLiteral(arguments[i], foundation::json::JsQuote::Single);
    }
    list += "]";
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return "void " + caller + "(void 0, " + std::string(path) + ", " + list + ");";
    }
    return "void ((owner) => " + caller + "(owner, owner" + std::string(path.substr(dot)) + ", " +
           list + "))(" + std::string(path.substr(0, dot)) + ");";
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
    if (!isScriptPath(function)) {
        throw foundation::Failure("IllegalArgumentException", "Not a script function name");
    }
    // `void`: whatever the function returns (a promise, a node, a symbol) is not sent back, so
    // a call that ran is never reported as failed for a result that cannot cross.
    std::string script = pageCallScript(function, arguments);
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

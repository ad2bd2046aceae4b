/*
 * Holds the parts of a web view that need no engine: script values, address checks, ready-made
 * failures, the message size limit and a guard around callbacks. A script value pairs its kind
 * with a text, and a number also keeps its double. The size checks take the limit as an argument
 * instead of reading the installed one, so the caller decides which limit a message is held to.
 */
#include "platform/WebView.hpp"

#include <cctype>
#include <cmath>

#include "foundation/json/NumberText.hpp"
#include "platform/InstalledSetting.hpp"
#include "platform/LogLine.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform {

JsValue JsValue::null() {
    return {Kind::Null, "null", 0.0};
}

JsValue JsValue::boolean(bool value) {
    return {Kind::Boolean, value ? "true" : "false", 0.0};
}

// Keeps the double beside its text, so reading the number back needs no parsing and loses nothing.
JsValue JsValue::number(double value) {
    std::string text;
    foundation::json::appendDouble(text, value);
    return {Kind::Number, std::move(text), value};
}

JsValue JsValue::string(std::string value) {
    return {Kind::String, std::move(value), 0.0};
}

// The text is taken as given; nothing here checks that it is JSON.
JsValue JsValue::json(std::string text) {
    return {Kind::Json, std::move(text), 0.0};
}

std::optional<double> JsValue::number() const {
    // The kind decides, not the text: a string "5" gives none.
    if (kind_ != Kind::Number) return std::nullopt;
    return number_;
}

namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters that never appear unencoded in a URL: controls, space and the ASCII characters
// RFC 3986 leaves out. Non-ASCII text is let through (WebKit encodes it, as browsers do).
bool isForbidden(char c) {
    // Where char is signed, the bytes of non-ASCII text are negative and would pass for controls
    // in the comparison below without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte == 0x7F) return true;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool WebView::isAbsoluteUrl(std::string_view url) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":".
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    const auto rest = url.substr(colon + 1);
    // A scheme alone, such as "about:", is not enough.
    if (rest.empty()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (isForbidden(rest[i])) return false;
        // The length test comes first, so the digits are never read past the end. In "a%2" the
        // sign is at 1 and 1 + 2 reaches the size 3, so it is refused; "a%2F" passes.
        if (rest[i] == '%' &&
            (i + 2 >= rest.size() || !isHex(rest[i + 1]) || !isHex(rest[i + 2]))) {
            return false;
        }
    }
    std::string scheme(url.substr(0, colon));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Other schemes need no host: "mailto:a@b" has already passed every check that applies to it.
    if (scheme == "http" || scheme == "https") {
        // A host is required: "//" and at least one character before the path.
        if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
        const auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        const auto at = authority.rfind('@');
        const auto hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
        if (hostPort.empty() || hostPort[0] == ':') return false;
    }
    return true;
}

void WebView::requireAbsoluteUrl(std::string_view url) {
    // No message: the platform yields no URL for the text, and callers print "null" for it.
    if (!isAbsoluteUrl(url)) {
        throw foundation::Failure(std::string("NullPointerException"),
                                  std::optional<std::string>{});
    }
}

foundation::Failure WebView::notShowingThePage() {
    // Built on the first call; each call hands out a copy, so a caller may change or throw its
    // own.
    static const foundation::Failure failure(
        std::string("IllegalStateException"),
        std::string("The view does not show the page it opened"));
    return failure;
}

foundation::Failure WebView::notInTheDocument() {
    static const foundation::Failure failure(
        std::string("IllegalStateException"),
        std::string("The view no longer shows the document the script was for"));
    return failure;
}

foundation::Failure WebView::noDocumentGuard() {
    static const foundation::Failure failure(
        std::string("IllegalStateException"),
        std::string("The document shown has no guard: the web view's scripts did not run in it"));
    return failure;
}

namespace {

InstalledSetting<std::size_t>& installedMessageLimit() {
    // Built on first use, so it is ready even for a caller that runs during static initialization.
    // Until a limit is installed, the value is that of a default SdkConfig.
    static InstalledSetting<std::size_t> limit(SdkConfig{}.maxBridgeMessageBytes);
    return limit;
}

}  // namespace

std::size_t WebView::messageLimit() { return installedMessageLimit().get(); }

void WebView::installMessageLimit(std::size_t bytes) { installedMessageLimit().install(bytes); }

bool WebView::withinMessageLimit(std::string_view handler, std::size_t size, std::size_t limit,
                                 bool atLeast) {
    // The limit itself is allowed: with a limit of 1000, 1000 bytes pass and 1001 are refused.
    // `atLeast` changes only the wording of the line, for a size that is known as a lower bound.
    if (size <= limit) return true;
    // A refusal, so an error line like every refusal of the bridge.
    if (atLeast) {
        printError("WebView: refused a script message to \"{}\" of at least {} bytes, over the "
                   "limit of {} bytes",
                   shown(handler), size, limit);
    } else {
        printError(
            "WebView: refused a script message to \"{}\" of {} bytes, over the limit of {} bytes",
            shown(handler), size, limit);
    }
    return false;
}

void WebView::noteRefusal(std::string_view handler, double size, std::size_t limit,
                          bool atLeast) {
    // Checked before the conversion: a double that is no size converts to nothing defined.
    const bool count = size >= 0 && size < 0x1p64 && size == std::floor(size);
    // withinMessageLimit has printed the refusal when it answers false, so returning here avoids a
    // second line. A size within the limit falls through to the line below, as do -1, 1.5 and NaN,
    // which fail the test above.
    if (count && !withinMessageLimit(handler, static_cast<std::size_t>(size), limit, atLeast)) {
        return;
    }
    printError("WebView: dropped a refusal of a script message to \"{}\" that names no size over "
               "the limit",
               shown(handler));
}

void WebView::runGuarded(std::string_view what, const std::function<void()>& callback) {
    try {
        // Calling an empty std::function throws, so without this test a callback that was not set
        // would be logged as a failure.
        if (callback) callback();
    } catch (...) {
        printError("WebView: {} failed: {}", shown(what), foundation::Failure::fromCurrentException());
    }
}

}  // namespace tarvo::platform

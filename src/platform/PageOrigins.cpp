/*
 * Keeps the list of origins a web view's page may speak for and checks messages and scripts
 * against it. Opening a page resets the list; the load calls then move one small state from
 * requested to started to none, and only a commit met in the started state can add a further
 * origin. Addresses are reduced to an origin string before they are stored or compared, while a
 * sender's origin is compared as it comes, so the checks are plain string equality. The two
 * admission checks change nothing but the log.
 */
#include "platform/PageOrigins.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/LogLine.hpp"

namespace tarvo::platform {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view defaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return "80";
    if (scheme == "https" || scheme == "wss") return "443";
    if (scheme == "ftp") return "21";
    return {};
}

}  // namespace

std::string PageOrigins::originOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return "null";
    const std::string scheme = lowered(url.substr(0, colon));
    auto rest = url.substr(colon + 1);
    if (scheme == "file") return "file://";
    if (scheme == "blob") return originOf(rest);  // a blob: URL carries its creator's origin
    if (defaultPort(scheme).empty() || !rest.starts_with("//")) return "null";
    auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    // An IPv6 host keeps its brackets; the port follows the last colon outside them.
    const auto bracket = authority.rfind(']');
    const auto portColon = authority.rfind(':');
    std::string_view host = authority;
    std::string_view port;
    if (portColon != std::string_view::npos &&
        (bracket == std::string_view::npos || portColon > bracket)) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (host.empty()) return "null";
    std::string origin = scheme + "://" + lowered(host);
    if (port.empty()) return origin;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (error != std::errc() || end != port.data() + port.size() || number > 65535) return "null";
    // Writing the number back drops leading zeros, so "0443" on https still counts as the scheme's
    // own port.
    const std::string written = std::to_string(number);
    if (written != defaultPort(scheme)) origin += ":" + written;
    return origin;
}

void PageOrigins::add(std::string_view url) {
    const auto origin = originOf(url);
    // Opaque origins are all written "null": keeping one would make unrelated opaque documents
    // match each other.
    if (origin != "null" && !admits(origin)) origins_.push_back(origin);
}

void PageOrigins::opened(std::string_view url, std::string_view canonicalUrl) {
    origins_.clear();
    opened_ = true;
    add(url);
    add(canonicalUrl);
    firstLoad_ = FirstLoad::requested;
}

void PageOrigins::loadStarted(std::string_view url) {
    const bool asked = firstLoad_ == FirstLoad::requested && admits(originOf(url));
    // A second start finds the state at started, not requested, and so falls to none as well.
    firstLoad_ = asked ? FirstLoad::started : FirstLoad::none;
}

void PageOrigins::loadCommitted(std::string_view url) {
    if (firstLoad_ != FirstLoad::started) return;
    // Spent before the add, so a later commit without a new request adds no origin.
    firstLoad_ = FirstLoad::none;
    add(url);
}

void PageOrigins::loadEnded() {
    if (firstLoad_ == FirstLoad::started) firstLoad_ = FirstLoad::none;
}

bool PageOrigins::admits(std::string_view origin) const {
    return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

bool PageOrigins::admit(std::string_view handler, const MessageSender& sender,
                        std::string_view shownUrl) const {
    const auto showing = originOf(shownUrl);
    if (sender.mainFrame && admits(sender.origin) && admits(showing)) return true;
    // The origins come from pages: the lines show their lengths and hashes, which still tell
    // one origin from another.
    const auto frame = shown(sender.mainFrame ? "the main frame" : "a subframe");
    // The sender passed here, so it is the shown address that failed, and the line names it too.
    if (sender.mainFrame && admits(sender.origin)) {
        printLine("WebView: dropped a script message to \"{}\" from {} of origin {} while the view "
                  "shows {}",
                  shown(handler), frame, sender.origin, showing);
    } else {
        printLine("WebView: dropped a script message to \"{}\" from {} of origin {}", shown(handler),
                  frame, sender.origin);
    }
    return false;
}

bool PageOrigins::admitScript(std::string_view shownUrl) const {
    const auto showing = originOf(shownUrl);
    // Before the first page the list is empty and would refuse every script, hence the separate
    // flag.
    if (!opened_ || admits(showing)) return true;
    printLine("WebView: a script for the page was not run while the view shows {}", showing);
    return false;
}

}  // namespace tarvo::platform

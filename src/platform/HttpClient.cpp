/*
 * Reads response headers and percent-encodes text for URLs. The media type check builds on the
 * header lookup, and both path and plain encoding go through the two-argument percentEncode;
 * nothing here keeps state.
 */
#include "platform/HttpClient.hpp"

#include <algorithm>

#include "foundation/text/LineText.hpp"

namespace tarvo::platform {

namespace {

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // When a name is repeated, the first header in the list wins.
    for (const auto& h : headers) {
        if (foundation::text::equalsIgnoringCase(h.name, name)) return h.value;
    }
    return std::nullopt;
}

bool HttpResponse::hasMediaType(std::string_view mediaType) const {
    auto type = header("Content-Type");
    if (!type) return false;
    std::string_view value = *type;
    // Parameters are cut off: "text/html; charset=utf-8" compares as "text/html". Without a ';',
    // find gives npos and substr keeps the whole value.
    return foundation::text::equalsIgnoringCase(trim(value.substr(0, value.find(';'))), mediaType);
}

std::string percentEncode(std::string_view value) { return percentEncode(value, {}); }

std::string percentEncode(std::string_view value, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so that a byte above 0x7F shifts to an index within kHex: 0xE9 becomes "%E9".
    for (unsigned char c : value) {
        const bool unreserved = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved || alsoKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string pathSegment(std::string_view value) {
    std::string segment = percentEncode(value);
    // percentEncode keeps dots, so these two values would otherwise stand as relative path steps.
    if (segment == ".") return "%2E";
    if (segment == "..") return "%2E%2E";
    return segment;
}

}  // namespace tarvo::platform

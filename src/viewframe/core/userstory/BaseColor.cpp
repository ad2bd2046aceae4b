/*
 * Reads a colour from a token that holds an rgba form, then "/#" and more text, such as "rgba(0.1,
 * 0.2, 0.3, 1)/#abc". colorOf cuts off the part before the first slash, getRGBAColor splits it
 * into four texts, and component turns each into a number, unscaled. A token without "/#" gives
 * black; parse failures are caught in colorOf and printed.
 */
#include "viewframe/core/userstory/BaseColor.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "foundation/Failure.hpp"
#include "foundation/MadeFailure.hpp"
#include "foundation/json/NumberText.hpp"
#include "foundation/text/WhiteSpace.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

namespace {

using foundation::Failure;

// The cast matters: std::tolower is undefined for a negative char other than EOF.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The position of `part` (lower-case ASCII) in `text`, ignoring ASCII letter case.
std::size_t findIgnoringCase(std::string_view text, std::string_view part,
                             std::size_t from = 0) {
    // Starting exactly at the end is allowed and finds nothing, which happens when a token ends in
    // "rgba".
    if (from > text.size()) return std::string_view::npos;
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                part.begin(), part.end(),
                                [](char a, char b) { return lower(a) == b; });
    return it == text.end() ? std::string_view::npos
                            : static_cast<std::size_t>(it - text.begin());
}

// Keeps empty pieces: "1,,2" gives three, and an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

double component(const std::string& text) {
    if (const auto value = foundation::json::parseDouble(text)) return *value;
    throw foundation::madeFailure("NumberFormatException", "Invalid number format: '{}'", text);
}

}  // namespace

std::vector<std::string> BaseColor::getRGBAColor(std::string_view token) const {
    std::vector<std::string> rgba(4, "0.0");
    // Without "rgba" the answer is four "0.0" texts, not an error, so colorOf then sets every
    // component, alpha included, to zero.
    if (findIgnoringCase(token, "rgba") == std::string_view::npos) return rgba;
    std::string rest;
    // Copies the token without any "rgba", whatever its case: "RGBA(1, 0, 0, 1)" leaves "(1, 0, 0,
    // 1)".
    for (std::size_t at = 0;;) {
        const std::size_t next = findIgnoringCase(token, "rgba", at);
        rest.append(token.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) break;
        at = next + 4;
    }
    std::string_view inner = rest;
    // The size check keeps front() and back() off an empty text; brackets go only as a pair.
    if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') {
        inner = inner.substr(1, inner.size() - 2);
    }
    const auto pieces = split(inner, ',');
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Three pieces throw at index 3 for length 3; pieces beyond the fourth are ignored.
        if (i >= pieces.size()) {
            throw foundation::madeFailure("IndexOutOfBoundsException",
                                          "Index {} out of bounds for length {}", i, pieces.size());
        }
        rgba[i] = std::string(foundation::text::trimWhiteSpace(pieces[i]));
    }
    return rgba;
}

platform::ui::Color BaseColor::colorOf(std::string_view token) {
    platform::ui::Color color = platform::ui::Color::black();
    if (findIgnoringCase(token, "/#") == std::string_view::npos) return color;
    const std::string_view first = token.substr(0, token.find('/'));
    // A token that begins with the slash has no rgba part and stays black without an error line.
    if (first.empty()) return color;
    try {
        const auto rgba = BaseColor().getRGBAColor(first);
        // Components are stored one by one, so when blue fails to parse, red and green keep their
        // new values.
        color.red = component(rgba[0]);
        color.green = component(rgba[1]);
        color.blue = component(rgba[2]);
        color.alpha = component(rgba[3]);
    } catch (...) {
        platform::printError("hexColor value {}", first);
        platform::printError("Exception {}", platform::messageOf(Failure::fromCurrentException()));
    }
    return color;
}

}  // namespace tarvo::viewframe

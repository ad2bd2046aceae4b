#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/LogMask.hpp"

// The masker's pieces, shared by its files: which members stay readable, how a JSON text is
// rewritten, how plain text is searched.
namespace tarvo::platform::logmask {

// Whether a member's value may be shown: its name, whole or as the last dot-separated part,
// is one of the keys known to carry no personal data (LogReadableKeys.cpp).
bool isReadableKey(std::string_view member);

// Whether a line is one the library makes wholly of its own measurements (LogReadableKeys.cpp).
bool isMeasurementLine(std::string_view line);

// Which members a rewrite masks: every one that is not readable, and the caller's further keys.
struct Rule {
    LogMask::Keys extra{};
    bool masks(std::string_view member) const;
};

// Strings hold JSON texts that hold strings: a few levels are all a peer ever sends.
inline constexpr int kMaxNesting = 8;

// Outside text with everything the rule hides masked (LogMaskText.cpp).
std::string maskedText(std::string_view text, const Rule& rule, int nesting);

// The JSON text with the members the rule masks shown as their length and everything else as
// written; with every value masked when `masked` (the text is a masked member's value). Absent
// when it is not JSON (LogMaskJson.cpp).
std::optional<std::string> rewritten(std::string_view text, const Rule& rule, int nesting,
                                     bool masked = false);
// Where the JSON object or array that opens at `start` closes (one past its last bracket), by
// bracket counting outside strings; npos when it does not close.
std::size_t closingOf(std::string_view text, std::size_t start);
// Whether the text begins with an object or an array.
bool structured(std::string_view text);

// Whether `text` is already what masking shows ("<secret, N bytes>" or "<N bytes>"), so that a
// line masked where it was made is not masked again.
bool isMarker(std::string_view text);
// The length of the marker `text` begins with, 0 when it begins with none.
std::size_t markerAt(std::string_view text);

}  // namespace tarvo::platform::logmask

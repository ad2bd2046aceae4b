#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/text/LineText.hpp"
#include "platform/Log.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

// The value kinds a line shows (foundation/text/LineText.hpp says how each one shows).
using foundation::text::json;
using foundation::text::jsonOrNull;
using foundation::text::messageOf;
using foundation::text::madeUrl;
using foundation::text::shown;
using foundation::text::shownWhenMade;
using foundation::text::ShownValue;
using foundation::text::token;

// Hands a made line to the process-wide sink; a sink that throws loses its line.
void writeLine(LogLevel level, foundation::text::LineText&& line);

// Writes one line of the level when the threshold lets it through: `words`, a literal with one
// "{}" per value, with each value in its shown form; outside text shows only as its length and
// a keyed hash. A line longer than kMaxLineBytes is cut to a prefix followed by
// "... (N bytes)", N being its full length. A runtime string cannot be a line's words.
// Values are only formed when the line will reach the sink; one that costs something to build
// goes behind printsLines(level).
template <class... Args>
void printLine(LogLevel level, foundation::text::Format<std::type_identity_t<Args>...> words,
               const Args&... args) {
    if (!printsLines(level)) return;
    try {
        foundation::text::LineText line(kMaxLineBytes);
        foundation::text::appendLine<Args...>(line, words, args...);
        writeLine(level, std::move(line));
    } catch (...) {
        // A line that cannot be made is lost; the library goes on.
    }
}
// An `info` line.
template <class... Args>
void printLine(foundation::text::Format<std::type_identity_t<Args>...> words, const Args&... args) {
    printLine<Args...>(LogLevel::info, words, args...);
}
// An `error` line: a failure, or a line that goes with one (its message, its cause).
template <class... Args>
void printError(foundation::text::Format<std::type_identity_t<Args>...> words, const Args&... args) {
    printLine<Args...>(LogLevel::error, words, args...);
}

}  // namespace tarvo::platform

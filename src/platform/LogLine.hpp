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
using foundation::text::shown;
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

// Lines made before lines had words: the whole text is masked by guessing. Every call goes to
// printLine.
// Writes one line of the level on the process-wide sink, when the threshold lets it through, its
// control characters as escapes ("\n"). A line longer than kMaxLineBytes is cut to a prefix
// followed by "... (N bytes)", N being its full length.
void printText(LogLevel level, std::string_view text);
// The same line known by its first bytes and its full length in bytes, so that a long line need
// not be built whole to be cut: `head` is the whole line, or at least its first
// kMaxLineBytes + 1 bytes when `size` is over kMaxLineBytes. Written exactly as printText writes
// the whole line.
void printText(LogLevel level, std::string_view head, std::size_t size);
// An `info` line.
inline void printText(std::string_view text) { printText(LogLevel::info, text); }

// A line that costs something to build (a whole list's text form): `make` builds its text
// only when the line would reach the sink.
template <class Make>
    requires std::is_invocable_v<Make&>
void printText(LogLevel level, Make&& make) {
    if (printsLines(level)) printText(level, std::string_view(make()));
}
template <class Make>
    requires std::is_invocable_v<Make&>
void printText(Make&& make) {
    printText(LogLevel::info, std::forward<Make>(make));
}
// An `error` line: a failure, or a line that goes with one (its message, its cause).
inline void printTextError(std::string_view text) { printText(LogLevel::error, text); }


}  // namespace tarvo::platform

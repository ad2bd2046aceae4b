#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// How much a line matters: `error` for the lines that report a failure, `info` for the rest.
enum class LogLevel { error, info };
// Which lines reach the sink: none, the errors, or every line.
enum class LogThreshold { off, error, info };

// "error" or "info".
SDKT_EXPORT std::string_view levelName(LogLevel level);

// Where the library's diagnostic lines go. Many lines are fixed texts that hosts and tests look
// for, so a sink writes each text unchanged. Secrets are masked where a line is made, before it
// reaches any sink.
class SDKT_EXPORT Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    virtual ~Log() = default;

    // Writes one line; `text` has no line feed at its end. Called from any thread.
    virtual void line(LogLevel level, std::string_view text) = 0;

    // The process-wide sink, standard error unless replaced.
    static std::shared_ptr<Log> current();
    // Replaces the process-wide sink and returns the previous one; nullptr restores standard
    // error.
    static std::shared_ptr<Log> setCurrent(std::shared_ptr<Log> sink);

    // Lines of a level the threshold leaves out never reach the sink. `info` unless changed.
    static LogThreshold threshold();
    static void setThreshold(LogThreshold threshold);
};

// What a host hands in to receive the library's lines.
using LogSink = std::function<void(LogLevel level, std::string_view text)>;

// The host's one call: every line the threshold lets through goes to `sink`, which may be
// called from any thread and must not throw; an empty sink restores standard error.
// LogThreshold::off silences the library.
SDKT_EXPORT void setLogSink(LogSink sink, LogThreshold threshold);

// The longest line written whole; lines print backend bodies and lists, which a backend may
// make as large as it likes.
inline constexpr std::size_t kMaxLineBytes = 16 * 1024;

// Writes one line of the level on the process-wide sink, when the threshold lets it through, its
// control characters as escapes ("\n"). A line longer than kMaxLineBytes is cut to a prefix
// followed by "... (N bytes)", N being its full length.
SDKT_EXPORT void printLine(LogLevel level, std::string_view text);
// The same line known by its first bytes and its full length in bytes, so that a long line need
// not be built whole to be cut: `head` is the whole line, or at least its first
// kMaxLineBytes + 1 bytes when `size` is over kMaxLineBytes. Written exactly as printLine writes
// the whole line.
SDKT_EXPORT void printLine(LogLevel level, std::string_view head, std::size_t size);
// An `info` line.
inline void printLine(std::string_view text) { printLine(LogLevel::info, text); }

// Whether a line of the level would reach the sink now (the threshold lets it through).
inline bool printsLines(LogLevel level) {
    const LogThreshold threshold = Log::threshold();
    return threshold == LogThreshold::info ||
           (threshold == LogThreshold::error && level == LogLevel::error);
}
// A line that costs something to build (a whole list's text form): `make` builds its text
// only when the line would reach the sink.
template <class Make>
    requires std::is_invocable_v<Make&>
void printLine(LogLevel level, Make&& make) {
    if (printsLines(level)) printLine(level, std::string_view(make()));
}
template <class Make>
    requires std::is_invocable_v<Make&>
void printLine(Make&& make) {
    printLine(LogLevel::info, std::forward<Make>(make));
}
// An `error` line: a failure, or a line that goes with one (its message, its cause).
inline void printError(std::string_view text) { printLine(LogLevel::error, text); }

// Lines on standard error, each flushed at once, so a host's standard output stays its own.
class SDKT_EXPORT StderrLog final : public Log {
public:
    void line(LogLevel level, std::string_view text) override;
};

}  // namespace tarvo::platform

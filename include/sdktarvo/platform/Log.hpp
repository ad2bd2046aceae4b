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
// for, so a sink writes each text unchanged. A line is the library's own words plus values, and
// a value that came from outside (a page, a backend, a device, the user) shows only as its
// length and a keyed hash: no line carries a person's data to a sink.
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
    // error. Lines take no lock to reach the sink, so one begun on another thread may still
    // reach the previous sink: the library keeps every sink installed until the process ends.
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

// Whether a line of the level would reach the sink now (the threshold lets it through).
inline bool printsLines(LogLevel level) {
    const LogThreshold threshold = Log::threshold();
    return threshold == LogThreshold::info ||
           (threshold == LogThreshold::error && level == LogLevel::error);
}

// Lines on standard error, each flushed at once, so a host's standard output stays its own.
class SDKT_EXPORT StderrLog final : public Log {
public:
    void line(LogLevel level, std::string_view text) override;
};

}  // namespace tarvo::platform

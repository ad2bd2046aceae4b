#pragma once

#include <memory>
#include <string_view>

namespace tarvo::platform {

// Where the library's diagnostic lines go. Lines are plain text without levels; many of them
// are fixed texts that hosts and tests look for, so a sink writes each line unchanged.
class Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    virtual ~Log() = default;

    // Writes one line; `text` has no line feed at its end. Safe to call from any thread.
    virtual void line(std::string_view text) = 0;

    // The process-wide sink, standard output unless replaced.
    static std::shared_ptr<Log> current();
    // Replaces the process-wide sink and returns the previous one; nullptr restores standard
    // output.
    static std::shared_ptr<Log> setCurrent(std::shared_ptr<Log> sink);
};

// Writes one line on the process-wide sink.
void printLine(std::string_view text);

// Lines on standard output, each flushed at once so they interleave with the host's output.
class StdoutLog final : public Log {
public:
    void line(std::string_view text) override;
};

}  // namespace tarvo::platform

#include "platform/Log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "platform/LogMask.hpp"

namespace tarvo::platform {

namespace {

struct Current {
    std::mutex mutex;
    std::shared_ptr<Log> sink = std::make_shared<StderrLog>();
    std::atomic<LogThreshold> threshold{LogThreshold::info};
};

Current& current() {
    static Current* instance = new Current();  // never destroyed: lines may come at exit
    return *instance;
}

// Hands one line to the sink, masked and with the line breaks and other control characters
// that outside text brought into it written escaped: every line goes out here, so no call site
// can print outside data unmasked or start a line of its own, whoever made the text.
void writeLine(LogLevel level, std::string_view text) {
    const std::string shown = LogMask::maskedLine(text);
    if (LogMask::hasControlCharacters(shown)) {
        Log::current()->line(level, LogMask::oneLine(shown));
    } else {
        Log::current()->line(level, shown);
    }
}

// A host's function as a sink.
class FunctionLog final : public Log {
public:
    explicit FunctionLog(LogSink sink) : sink_(std::move(sink)) {}
    void line(LogLevel level, std::string_view text) override { sink_(level, text); }

private:
    LogSink sink_;
};

}  // namespace

std::string_view levelName(LogLevel level) {
    return level == LogLevel::error ? "error" : "info";
}

std::shared_ptr<Log> Log::current() {
    auto& c = platform::current();
    std::lock_guard lock(c.mutex);
    return c.sink;
}

std::shared_ptr<Log> Log::setCurrent(std::shared_ptr<Log> sink) {
    auto& c = platform::current();
    if (!sink) sink = std::make_shared<StderrLog>();
    std::lock_guard lock(c.mutex);
    return std::exchange(c.sink, std::move(sink));
}

LogThreshold Log::threshold() { return platform::current().threshold.load(); }

void Log::setThreshold(LogThreshold threshold) { platform::current().threshold.store(threshold); }

void setLogSink(LogSink sink, LogThreshold threshold) {
    Log::setCurrent(sink ? std::make_shared<FunctionLog>(std::move(sink)) : nullptr);
    Log::setThreshold(threshold);
}

void printLine(LogLevel level, std::string_view text) { printLine(level, text, text.size()); }

void printLine(LogLevel level, std::string_view head, std::size_t size) {
    if (!printsLines(level)) return;
    try {
        if (size <= kMaxLineBytes) {
            writeLine(level, head.substr(0, size));
            return;
        }
        // A prefix that ends on a whole UTF-8 character, then the full length.
        if (head.size() <= kMaxLineBytes) head = {};  // a caller's mistake: no partial prefix
        std::size_t cut = head.empty() ? 0 : kMaxLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;
        std::string line;
        line.reserve(cut + 32);
        line.append(head.substr(0, cut)).append("... (").append(std::to_string(size)).append(" bytes)");
        writeLine(level, line);
    } catch (...) {
        // A host's sink that throws loses its line; the library goes on.
    }
}

void StderrLog::line(LogLevel, std::string_view text) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace tarvo::platform

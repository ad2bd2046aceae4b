#include "platform/LogLine.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>


namespace tarvo::platform {

namespace {

// Lines reach the sink without a lock or a reference count: each reads the sink's address with
// one load and calls it. That is sound only while no swap can free a sink a line still uses, so
// every sink ever installed is kept until the process ends. Swaps are rare (a host sets its
// sink once, a test once per capture), and a sink put back is kept once.
struct Current {
    std::mutex mutex;  // serialises swaps; lines never take it
    std::vector<std::shared_ptr<Log>> installed{std::make_shared<StderrLog>()};
    std::shared_ptr<Log> sink = installed.front();
    std::atomic<Log*> lineSink{sink.get()};
    std::atomic<LogThreshold> threshold{LogThreshold::info};
};

Current& current() {
    static Current* instance = new Current();  // never destroyed: lines may come at exit
    return *instance;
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
    std::lock_guard lock(c.mutex);
    if (!sink) sink = c.installed.front();  // standard error
    if (std::find(c.installed.begin(), c.installed.end(), sink) == c.installed.end())
        c.installed.push_back(sink);
    c.lineSink.store(sink.get(), std::memory_order_release);
    return std::exchange(c.sink, std::move(sink));
}

LogThreshold Log::threshold() { return platform::current().threshold.load(); }

void Log::setThreshold(LogThreshold threshold) { platform::current().threshold.store(threshold); }

void setLogSink(LogSink sink, LogThreshold threshold) {
    Log::setCurrent(sink ? std::make_shared<FunctionLog>(std::move(sink)) : nullptr);
    Log::setThreshold(threshold);
}

static_assert(kMaxLineBytes == foundation::text::kMaxShownBytes);

void writeLine(LogLevel level, foundation::text::LineText&& line) {
    try {
        const std::string text = std::move(line).finish();
        platform::current().lineSink.load(std::memory_order_acquire)->line(level, text);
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

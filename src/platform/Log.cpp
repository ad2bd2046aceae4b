#include "platform/Log.hpp"

#include <cstdio>
#include <mutex>
#include <utility>

namespace tarvo::platform {

namespace {

struct Current {
    std::mutex mutex;
    std::shared_ptr<Log> sink = std::make_shared<StdoutLog>();
};

Current& current() {
    static Current* instance = new Current();  // never destroyed: lines may come at exit
    return *instance;
}

}  // namespace

std::shared_ptr<Log> Log::current() {
    auto& c = platform::current();
    std::lock_guard lock(c.mutex);
    return c.sink;
}

std::shared_ptr<Log> Log::setCurrent(std::shared_ptr<Log> sink) {
    auto& c = platform::current();
    if (!sink) sink = std::make_shared<StdoutLog>();
    std::lock_guard lock(c.mutex);
    return std::exchange(c.sink, std::move(sink));
}

void printLine(std::string_view text) { Log::current()->line(text); }

void StdoutLog::line(std::string_view text) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace tarvo::platform

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.hpp"

namespace tarvo::platform::headless {

// Keeps every line, for tests that check the exact lines a feature prints.
class CapturedLog final : public Log {
public:
    void line(std::string_view text) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
    }

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    // Whether some line contains `part`.
    bool contains(std::string_view part) const {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Captures the process-wide log for its lifetime and then puts the previous sink back.
class ScopedLogCapture {
public:
    ScopedLogCapture()
        : log_(std::make_shared<CapturedLog>()), previous_(Log::setCurrent(log_)) {}
    ~ScopedLogCapture() { Log::setCurrent(previous_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CapturedLog& log() { return *log_; }
    const CapturedLog* operator->() const { return log_.get(); }

private:
    std::shared_ptr<CapturedLog> log_;
    std::shared_ptr<Log> previous_;
};

}  // namespace tarvo::platform::headless

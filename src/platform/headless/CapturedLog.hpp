#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/LogLine.hpp"

namespace tarvo::platform::headless {

// How a line shows an outside value in this process: its length and keyed hash
// ("<14 bytes #3fa9>"), for tests that look for a value's place in a line.
inline std::string hidden(std::string_view value) {
    return foundation::text::shownText("{}", value);
}

// The line with every hidden value's form taken out: a hash is four random hex digits per
// run, so a short secret ("8642") is looked for only where a line shows text.
inline std::string shownPartOf(const std::string& line) {
    static const std::regex form(R"(<\d+ bytes( #[0-9a-f]{4})?>)");
    return std::regex_replace(line, form, "<hidden>");
}

// Keeps every line, for tests that check the exact lines a feature prints.
class CapturedLog final : public Log {
public:
    void line(LogLevel level, std::string_view text) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
        levels_.push_back(level);
    }

    // The texts, in order.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    // The lines with their levels, in order.
    std::vector<std::pair<LogLevel, std::string>> entries() const {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<LogLevel, std::string>> all;
        for (std::size_t i = 0; i < lines_.size(); ++i) all.emplace_back(levels_[i], lines_[i]);
        return all;
    }

    // Whether some line contains `part`.
    bool contains(std::string_view part) const {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Whether some line is `line`, whole.
    bool hasLine(std::string_view line) const {
        std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
        levels_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
};

// Captures every line of the process-wide log for its lifetime and then puts the previous sink
// and threshold back.
class ScopedLogCapture {
public:
    ScopedLogCapture()
        : log_(std::make_shared<CapturedLog>()),
          previous_(Log::setCurrent(log_)),
          previousThreshold_(Log::threshold()) {
        Log::setThreshold(LogThreshold::info);
    }
    ~ScopedLogCapture() {
        Log::setThreshold(previousThreshold_);
        Log::setCurrent(previous_);
    }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CapturedLog& log() { return *log_; }
    const CapturedLog* operator->() const { return log_.get(); }

private:
    std::shared_ptr<CapturedLog> log_;
    std::shared_ptr<Log> previous_;
    LogThreshold previousThreshold_;
};

}  // namespace tarvo::platform::headless

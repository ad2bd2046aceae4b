#pragma once

#include <functional>
#include <string_view>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

// Words a line starts with: only a literal in the library's source can be one, so they show
// as they stand.
class LinePrefix {
  public:
    consteval LinePrefix(const char* words) : words_(words) {}  // NOLINT: implicit by design
    std::string_view words() const { return words_; }

  private:
    std::string_view words_;
};

// Runs `step`; what it throws is printed as "#### Exception " and the failure's message ("null"
// when it has none), and goes no further. Answers whether the step finished.
inline bool guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        platform::printError("#### Exception {}",
                             platform::messageOf(foundation::Failure::fromCurrentException()));
        return false;
    }
}

// Runs `step`; what it throws is printed as `prefix` and the failure's message, and goes no
// further.
// Answers whether the step finished.
inline bool guarded(LinePrefix prefix, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        platform::printError("{}{}", platform::shown(prefix.words()),
                             platform::messageOf(foundation::Failure::fromCurrentException()));
        return false;
    }
}

}  // namespace tarvo::viewframe

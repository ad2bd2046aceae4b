#pragma once

#include <functional>
#include <string>

#include "foundation/Failure.hpp"

namespace tarvo::testing {

// The message of the failure a read raises, or "<read>" when the read succeeded: record tables
// compare both outcomes in one column.
inline std::string failureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const foundation::Failure& failure) {
        return failure.messageOrNull();
    }
    return "<read>";
}

}  // namespace tarvo::testing

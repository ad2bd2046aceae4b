#pragma once

#include <string>
#include <string_view>

#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement::testing {

// The message of the failure a read raises ("null" when it has none), or "no failure".
template <class T>
std::string readFailure(std::string_view json, foundation::record::Mode mode) {
    try {
        foundation::record::read<T>(json, mode);
    } catch (const foundation::Failure& failure) {
        return failure.messageOrNull();
    }
    return "no failure";
}

}  // namespace tarvo::appmanagement::testing

#pragma once

#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::fuzzing {

namespace record = foundation::record;

// Reads T from any bytes in one mode. A successful read must also write, print and hash
// without trouble, and its written text must read again, strictly, and write the same text.
template <class T>
void roundTrip(std::string_view input, record::Mode mode) {
    std::string json;
    try {
        const T value = record::read<T>(input, mode);
        json = record::write(value);
        (void)record::text(value);
        (void)record::hash(value);
    } catch (const foundation::Failure&) {
        return;
    }
    if (record::write(record::read<T>(json, record::Mode::Strict)) != json) __builtin_trap();
}

}  // namespace tarvo::fuzzing

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

using Reader = void (*)(std::string_view, record::Mode);

// Runs one reader per input: the first byte picks the reader and the mode, the rest is the
// text. Most inputs are not a record of any kind, and reading each of them as every record
// of a family threw one failure per record: dozens of throws per run, which under the
// sanitizers kept a target to a few hundred runs a second. One reader per run costs at most
// one throw, and the fuzzer still reaches every reader through the first byte.
// Seeds are written as that byte and a text (fuzz/corpus/README.md).
template <std::size_t N>
void readWithOne(std::string_view input, const std::array<Reader, N>& readers) {
    static_assert(N > 0 && 2 * N <= 256, "one byte picks the reader and the mode");
    if (input.empty()) return;
    const auto selector = static_cast<std::uint8_t>(input.front()) % (2 * N);
    const auto mode = selector < N ? record::Mode::Strict : record::Mode::Lenient;
    readers[selector % N](input.substr(1), mode);
}

// The readers that round-trip each of T, for readWithOne.
template <class... T>
constexpr std::array<Reader, sizeof...(T)> roundTrips() {
    return {&roundTrip<T>...};
}

}  // namespace tarvo::fuzzing

#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

// Table-driven reading cases for the tests of any area's records.
namespace tarvo::foundation::record::testing {

// The reader modes a case runs in.
enum class In { Strict, Lenient, Both };

// One reading case: the input, the modes, and what comes of it: the record written back
// after a successful read, or the failure's message ("null" when it has none).
struct ReadCase {
    std::string_view input;
    In in;
    std::string_view outcome;
};

template <class T>
std::string readOutcome(std::string_view input, Mode mode) {
    try {
        return write(read<T>(input, mode));
    } catch (const Failure& failure) {
        return failure.messageOrNull();
    }
}

template <class T>
void expectReads(std::initializer_list<ReadCase> cases) {
    for (const ReadCase& c : cases) {
        for (Mode mode : {Mode::Strict, Mode::Lenient}) {
            if (c.in == In::Strict && mode != Mode::Strict) continue;
            if (c.in == In::Lenient && mode != Mode::Lenient) continue;
            SCOPED_TRACE(std::string(mode == Mode::Strict ? "strict: " : "lenient: ") +
                         std::string(c.input));
            EXPECT_EQ(readOutcome<T>(c.input, mode), c.outcome);
        }
    }
}

}  // namespace tarvo::foundation::record::testing

#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::login::testing {

namespace record = foundation::record;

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
std::string readOutcome(std::string_view input, record::Mode mode) {
    try {
        return record::write(record::read<T>(input, mode));
    } catch (const foundation::Failure& failure) {
        return failure.messageOrNull();
    }
}

template <class T>
void expectReads(std::initializer_list<ReadCase> cases) {
    for (const ReadCase& c : cases) {
        for (record::Mode mode : {record::Mode::Strict, record::Mode::Lenient}) {
            if (c.in == In::Strict && mode != record::Mode::Strict) continue;
            if (c.in == In::Lenient && mode != record::Mode::Lenient) continue;
            SCOPED_TRACE(std::string(mode == record::Mode::Strict ? "strict: " : "lenient: ") +
                         std::string(c.input));
            EXPECT_EQ(readOutcome<T>(c.input, mode), c.outcome);
        }
    }
}

// The generic object text of a plain object: "qualified.Name@hex".
template <class T>
void expectObjectText(const T& value, std::string_view simpleName) {
    const std::string text = value.toString();
    EXPECT_TRUE(
        text.starts_with("com.orvalis.microapps.login.model." + std::string(simpleName) + "@"))
        << text;
}

}  // namespace tarvo::login::testing

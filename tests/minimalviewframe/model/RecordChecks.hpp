#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/record/ReadCases.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe::testing {

namespace record = foundation::record;

using record::testing::expectReads;
using record::testing::In;

// The hash a value record must have: the first field's hash, then 31 * h + each next one.
inline std::int32_t combinedHash(std::initializer_list<std::int32_t> fieldHashes) {
    std::uint32_t h = 0;
    bool first = true;
    for (std::int32_t field : fieldHashes) {
        h = first ? static_cast<std::uint32_t>(field) : 31u * h + static_cast<std::uint32_t>(field);
        first = false;
    }
    return static_cast<std::int32_t>(h);
}

inline std::int32_t textHash(std::string_view text) {
    return record::hash(std::string(text));
}

// Value semantics of a data record: `a` and `same` hold equal fields, `other` differs in one.
template <class T>
void expectValueSemantics(const T& a, const T& same, const T& other) {
    EXPECT_EQ(a, same);
    EXPECT_EQ(a.hashCode(), same.hashCode());
    EXPECT_NE(a, other);
}

}  // namespace tarvo::minimalviewframe::testing

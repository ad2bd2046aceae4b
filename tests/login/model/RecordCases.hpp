/*
 * Gives the login record tests short names for the shared read-case helpers and adds a check for
 * types whose text form is a qualified name followed by @.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/record/ReadCases.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::login::testing {

namespace record = foundation::record;

using record::testing::expectReads;
using record::testing::In;
using record::testing::ReadCase;
using record::testing::readOutcome;

// The generic object text of a plain object: "qualified.Name@hex".
template <class T>
void expectObjectText(const T& value, std::string_view simpleName) {
    const std::string text = value.toString();
    // Only the part up to @ is compared, because what follows may differ between objects.
    EXPECT_TRUE(
        text.starts_with("com.orvalis.microapps.login.model." + std::string(simpleName) + "@"))
        << text;
}

}  // namespace tarvo::login::testing

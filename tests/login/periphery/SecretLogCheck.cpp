/*
 * Searches the log lines collected from finished fixtures for the listed secrets, through a global
 * test environment registered during static initialization.
 */
#include "PeripheryFixture.hpp"
#include "login/HiddenValue.hpp"

namespace tarvo::login::testing {

void SecretLogCheck::TearDown() {
    for (const std::string& line : lines()) {
        for (const std::string& secret : kSecrets) {
            // A hit does not stop the search, so one run reports further leaks too.
            EXPECT_EQ(shownPartOf(line).find(secret), std::string::npos)
                << "a log line shows a secret: " << line;
        }
    }
}

namespace {
// Runs after every test of the suite.
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new SecretLogCheck);
}  // namespace

}  // namespace tarvo::login::testing

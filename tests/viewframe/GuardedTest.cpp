#include "viewframe/view/Guarded.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/CapturedLog.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::viewframe {
namespace {

using Lines = std::vector<std::string>;

// A guarded step's failure is one line: its words, then the failure's message ("null" without
// one), for the screens' "#### Exception " and the handlers' markers alike.
TEST(Guarded, AFailureIsItsWordsAndItsMessage) {
    for (const auto& form : privacy::testing::failureForms()) {
        platform::headless::ScopedLogCapture log;
        const auto fail = [&] { throw form.failure; };
        EXPECT_FALSE(guarded(fail));
        EXPECT_FALSE(guarded("##### minimal -> ", fail));
        EXPECT_FALSE(guarded("#### viewDidAppear customInit ", fail));
        EXPECT_TRUE(guarded("#### ", [] {}));
        EXPECT_EQ(log->lines(),
                  (Lines{"#### Exception " + form.message, "##### minimal -> " + form.message,
                         "#### viewDidAppear customInit " + form.message}))
            << form.what;
        for (const auto& [level, line] : log->entries()) {
            EXPECT_EQ(level, platform::LogLevel::error) << line;
        }
    }
}

}  // namespace
}  // namespace tarvo::viewframe

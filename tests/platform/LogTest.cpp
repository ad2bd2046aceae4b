#include "platform/LogLine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/LogMask.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform {
namespace {

using Entries = std::vector<std::pair<LogLevel, std::string>>;

// Puts standard error and the full threshold back after each test.
class LogTest : public ::testing::Test {
protected:
    ~LogTest() override { setLogSink({}, LogThreshold::info); }

    void installHostSink(LogThreshold threshold) {
        setLogSink([this](LogLevel level, std::string_view text) {
            seen.emplace_back(level, std::string(text));
        }, threshold);
    }
    static void printBoth() {
        printText("llegando a GET_STATE dentro de subscribe");
        printTextError("algo fallo en GET_STATE dentro del subscribe");
    }

    Entries seen;
};

TEST_F(LogTest, AHostSinkSeesEachLineWithItsLevelUnderItsThreshold) {
    installHostSink(LogThreshold::info);
    printBoth();
    EXPECT_EQ(seen, (Entries{{LogLevel::info, "llegando a GET_STATE dentro de subscribe"},
                             {LogLevel::error, "algo fallo en GET_STATE dentro del subscribe"}}));

    seen.clear();
    installHostSink(LogThreshold::error);
    printBoth();
    EXPECT_EQ(seen, (Entries{{LogLevel::error, "algo fallo en GET_STATE dentro del subscribe"}}));

    seen.clear();
    installHostSink(LogThreshold::off);
    printBoth();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(levelName(LogLevel::error), "error");
    EXPECT_EQ(levelName(LogLevel::info), "info");
}

TEST_F(LogTest, ABuiltLineIsBuiltOnlyWhenItsLevelReachesTheSink) {
    int built = 0;
    auto line = [&] {
        ++built;
        return std::string("resultado:::: [AppImpl(id=a)]");
    };
    installHostSink(LogThreshold::error);
    printText(line);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(printsLines(LogLevel::info));

    installHostSink(LogThreshold::info);
    printText(line);
    printText(LogLevel::error, line);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(seen, (Entries{{LogLevel::info, "resultado:::: [AppImpl(id=a)]"},
                             {LogLevel::error, "resultado:::: [AppImpl(id=a)]"}}));
}

// A long line printed from its head and size is the line printed whole, cut where the whole
// line is cut (on a whole UTF-8 character), for lengths on both sides of the bound.
TEST_F(LogTest, ALineKnownByItsHeadIsWrittenAsTheWholeLine) {
    installHostSink(LogThreshold::info);
    const std::string euro = "\xe2\x82\xac";
    for (std::size_t size : {std::size_t{0}, kMaxLineBytes - 1, kMaxLineBytes, kMaxLineBytes + 1,
                             kMaxLineBytes + 2, 3 * kMaxLineBytes}) {
        for (std::size_t shift = 0; shift < 3; ++shift) {
            std::string whole(shift, 'a');
            while (whole.size() < size) whole += euro;
            whole.resize(size);
            seen.clear();
            printText(LogLevel::info, whole);
            const std::size_t headBytes = std::min(whole.size(), kMaxLineBytes + 1);
            printText(LogLevel::info, std::string_view(whole).substr(0, headBytes), whole.size());
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1], seen[0]) << "size " << size << ", shift " << shift;
        }
    }
}

// Lines are kept once made, so that a repeated text is not masked again: a kept line is only
// ever written for its own text, however many lines of the same length come between, and a
// line pushed out of the kept ones is made again alike.
TEST_F(LogTest, AKeptLineIsWrittenOnlyForItsOwnText) {
    installHostSink(LogThreshold::info);
    std::vector<std::string> texts;
    for (int i = 0; i < 80; ++i) {
        // Same length, differing in a personal value, a readable value and the text's tail.
        texts.push_back("user=ana" + std::to_string(10 + i % 40) + " idApp=app" +
                        std::to_string(10 + i) + " tail" + std::to_string(100 + i % 7));
    }
    for (int round = 0; round < 3; ++round) {
        for (const std::string& text : texts) {
            seen.clear();
            printText(LogLevel::info, text);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].second, LogMask::maskedLine(text)) << text;
        }
    }
}

TEST_F(LogTest, TheDefaultSinkWritesTheTextUnchangedOnStandardErrorOnly) {
    setLogSink({}, LogThreshold::info);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    printText("ya imprimi parametros");
    printTextError("Error:: validateResources, ");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "ya imprimi parametros\nError:: validateResources, \n");
    EXPECT_EQ(out, "");
}

TEST_F(LogTest, ASinkThatThrowsLosesItsLineAndTheCallerGoesOn) {
    setLogSink([](LogLevel, std::string_view) { throw std::runtime_error("sink down"); },
               LogThreshold::info);
    EXPECT_NO_THROW(printTextError("HttpClient: a completion failed: x"));
}

TEST_F(LogTest, ACaptureSeesEveryLevelAndPutsTheHostsThresholdBack) {
    installHostSink(LogThreshold::off);
    {
        headless::ScopedLogCapture capture;
        printBoth();
        EXPECT_EQ(capture->entries().size(), 2u);
    }
    EXPECT_EQ(Log::threshold(), LogThreshold::off);
    printBoth();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace tarvo::platform

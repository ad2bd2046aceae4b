#include "platform/LogLine.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        printLine("llegando a GET_STATE dentro de subscribe");
        printError("algo fallo en GET_STATE dentro del subscribe");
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

TEST_F(LogTest, AValueIsFormedOnlyWhenItsLineReachesTheSink) {
    installHostSink(LogThreshold::error);
    // A line the threshold leaves out costs no masking: a text that is not JSON would be
    // hashed, a JSON text walked.
    printLine("lista {}", json(std::string(1 << 20, '[')));
    printError("falla {} en {}", 503, shown("GET_APPLICATIONS"));
    EXPECT_EQ(seen, (Entries{{LogLevel::error, "falla 503 en GET_APPLICATIONS"}}));
}

TEST_F(LogTest, OutsideValuesShowTheirLengthAndAHashThatMatchesAcrossLines) {
    installHostSink(LogThreshold::info);
    const std::string phone = "5512349876";
    printLine("Peticion:{}", phone);
    printError("fallo para {} ({})", phone, std::string("otro"));
    ASSERT_EQ(seen.size(), 2u);
    const std::regex form(R"(<10 bytes #([0-9a-f]{4})>)");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_search(seen[0].second, first, form)) << seen[0].second;
    ASSERT_TRUE(std::regex_search(seen[1].second, second, form)) << seen[1].second;
    EXPECT_EQ(first[1], second[1]);
    EXPECT_EQ(seen[0].second, "Peticion:" + first.str());
    EXPECT_EQ(seen[1].second.find(phone), std::string::npos);
}

// Each process draws its own key: the same values hash differently in a child process.
TEST_F(LogTest, TwoProcessesHashTheSameValuesUnderDifferentKeys) {
    auto hashes = [] {
        std::string all;
        for (int i = 0; i < 8; ++i) all += foundation::text::shownText("{}", "valor " + std::to_string(i));
        return all;
    };
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string mine = hashes();
        const auto written = write(pipeEnds[1], mine.data(), mine.size());
        _exit(written == static_cast<ssize_t>(mine.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string theirs;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) theirs.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string mine = hashes();
    ASSERT_EQ(theirs.size(), mine.size());  // the same lengths ...
    EXPECT_NE(theirs, mine);                 // ... under other hashes (8 x 16 bits)
}

TEST_F(LogTest, TheDefaultSinkWritesTheTextUnchangedOnStandardErrorOnly) {
    setLogSink({}, LogThreshold::info);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    printLine("ya imprimi parametros");
    printError("Error:: validateResources, ");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "ya imprimi parametros\nError:: validateResources, \n");
    EXPECT_EQ(out, "");
}

TEST_F(LogTest, ASinkThatThrowsLosesItsLineAndTheCallerGoesOn) {
    setLogSink([](LogLevel, std::string_view) { throw std::runtime_error("sink down"); },
               LogThreshold::info);
    EXPECT_NO_THROW(printError("HttpClient: a completion failed: {}", std::string("x")));
}

// Lines take no lock to reach the sink: sinks swapped while threads print each see whole lines,
// and together every line once (the thread sanitizer checks the swap).
TEST_F(LogTest, SinksSwappedWhileThreadsPrintTogetherSeeEveryLineOnce) {
    class CountingLog final : public Log {
    public:
        void line(LogLevel, std::string_view text) override {
            if (text == "linea 7 de un hilo") lines.fetch_add(1, std::memory_order_relaxed);
        }
        std::atomic<int> lines{0};
    };
    std::vector<std::shared_ptr<CountingLog>> sinks;
    for (int i = 0; i < 3; ++i) sinks.push_back(std::make_shared<CountingLog>());
    Log::setCurrent(sinks[0]);
    constexpr int kThreads = 4, kLinesEach = 2000;
    std::atomic<int> printing{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kLinesEach; ++i) printLine("linea {} de un hilo", 7);
            printing.fetch_sub(1);
        });
    }
    // At least one swap per sink, and swaps for as long as any thread prints.
    for (std::size_t swaps = 0; swaps < sinks.size() || printing.load() > 0; ++swaps)
        Log::setCurrent(sinks[swaps % sinks.size()]);
    for (auto& thread : threads) thread.join();
    int total = 0;
    for (const auto& sink : sinks) total += sink->lines.load();
    EXPECT_EQ(total, kThreads * kLinesEach);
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

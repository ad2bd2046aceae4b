// The history timer on the manual clock with a headless page that answers its history length.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameDoubles.hpp"
#include "LineForms.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/headless/ManualTimerScheduler.hpp"
#include "viewframe/view/TimerLoopImpl.hpp"

namespace tarvo::viewframe {
namespace {

using namespace std::chrono_literals;
using platform::JsValue;
using Lines = std::vector<std::string>;
using Outcome = platform::headless::HeadlessWebView::Outcome;

struct HistoryTimerTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    platform::headless::ManualTimerScheduler timers;
    std::shared_ptr<platform::headless::HeadlessWebView> webView =
        std::make_shared<platform::headless::HeadlessWebView>(queue);
    std::shared_ptr<testing::RecordingFrame> frame = std::make_shared<testing::RecordingFrame>();
    TimerLoopImpl timer{webView, frame, timers};

    // Fires what falls due within `by` and answers each evaluation with `outcome`.
    void tick(std::chrono::milliseconds by, const Outcome& outcome) {
        timers.advance(by);
        while (webView->answer(outcome)) {}
        queue.runUntilIdle();
    }
};

TEST_F(HistoryTimerTest, OneEntryHidesTheButtonAndEveryOtherAnswerShowsIt) {
    EXPECT_FALSE(timer.isLooping());
    timer.startWith(500);
    EXPECT_TRUE(timer.isLooping());
    tick(0ms, {JsValue::number(1.0), std::nullopt});  // first tick at once
    // The page's answer is hidden like any page text.
    EXPECT_EQ(log->lines(),
              (Lines{"IOS onTick()", "response:" + testing::hidden("1.0"), "error:null"}));
    EXPECT_EQ(webView->evaluatedScripts(), Lines{"window.history.length;"});

    log.log().clear();
    tick(500ms, {JsValue::number(2.0), std::nullopt});
    tick(500ms, {JsValue::string("1"), std::nullopt});
    tick(500ms, {std::nullopt, std::nullopt});
    tick(500ms, {std::nullopt, foundation::Failure("no page")});
    EXPECT_EQ(frame->goBackSwitches, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(log->lines().back(), "error:Failure: no page");
    EXPECT_EQ(log->lines()[log->lines().size() - 2], "response:null");
}

TEST_F(HistoryTimerTest, ThePeriodIsHalfASecondWhateverTheArgument) {
    for (const int interval : {500, 2000, 0}) {
        SCOPED_TRACE(interval);
        TimerLoopImpl loop(webView, frame, timers);
        loop.startWith(interval);
        EXPECT_EQ(timers.advance(0ms), 1U);
        EXPECT_EQ(timers.advance(499ms), 0U);
        EXPECT_EQ(timers.advance(1ms), 1U);
        EXPECT_EQ(timers.advance(1000ms), 2U);
    }
}

TEST_F(HistoryTimerTest, AfterStopNoTickAndALateAnswerChangesNothing) {
    timer.startWith(500);
    timers.advance(0ms);  // an evaluation is waiting
    timer.stop();
    EXPECT_FALSE(timer.isLooping());
    timer.stop();  // harmless
    EXPECT_FALSE(timer.isLooping());
    log.log().clear();
    tick(5000ms, {JsValue::number(1.0), std::nullopt});
    EXPECT_TRUE(frame->goBackSwitches.empty());
    for (const auto& line : log->lines()) EXPECT_NE(line, "IOS onTick()");
    EXPECT_EQ(timers.activeTimers(), 0U);
}

TEST_F(HistoryTimerTest, AReplacedTickRunsFromTheNextFiringAndDestructionStops) {
    int replaced = 0;
    {
        TimerLoopImpl loop(webView, frame, timers);
        loop.startWith(500);
        timers.advance(0ms);
        loop.setOnTick([&] { ++replaced; });
        timers.advance(1000ms);
        EXPECT_EQ(replaced, 2);
    }
    EXPECT_EQ(timers.activeTimers(), 0U);
    timers.advance(1000ms);
    EXPECT_EQ(replaced, 2);

    // A tick with the web view gone evaluates nothing.
    webView.reset();
    timer.startWith(500);
    log.log().clear();
    timers.advance(0ms);
    EXPECT_EQ(log->lines(), Lines{"IOS onTick()"});
}

}  // namespace
}  // namespace tarvo::viewframe

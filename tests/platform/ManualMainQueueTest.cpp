#include "platform/headless/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/EndlessBounds.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform::headless {
namespace {

TEST(ManualMainQueue, PostNeverRunsInlineAndKeepsOrder) {
    ManualMainQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(3); });  // queued behind 2, not run inside 1
    });
    queue.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.runUntilIdle(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.runOnce());
}

TEST(ManualMainQueue, KnowsItsMainThread) {
    ManualMainQueue queue;
    EXPECT_TRUE(queue.isMainThread());
    bool other = true;
    std::thread([&] { other = queue.isMainThread(); }).join();
    EXPECT_FALSE(other);
}

TEST(ManualMainQueue, RunUntilWaitsForPostsFromOtherThreadsWithinItsBound) {
    ManualMainQueue queue;
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] { queue.post([&] { ++done; }); });
    }
    EXPECT_TRUE(queue.runUntil([&] { return done == 4; }));
    for (auto& w : workers) w.join();

    // A condition that never holds gives up at the bound instead of hanging.
    EXPECT_FALSE(queue.runUntil([] { return false; }, std::chrono::milliseconds(20)));
    // A bound past what the clock holds is none: the run waits for its condition.
    for (const auto bound : tarvo::testing::kEndlessBounds) {
        EXPECT_TRUE(tarvo::testing::runUntilAnsweredLate(queue, bound)) << bound.count();
    }
}

TEST(ManualMainQueue, AThrowingTaskIsLoggedAndTheQueueGoesOn) {
    ScopedLogCapture capture;
    ManualMainQueue queue;
    bool after = false;
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { after = true; });
    queue.runUntilIdle();
    EXPECT_TRUE(after);
    EXPECT_TRUE(capture->contains(hidden("boom")));  // the task's own text, as its length
}

}  // namespace
}  // namespace tarvo::platform::headless

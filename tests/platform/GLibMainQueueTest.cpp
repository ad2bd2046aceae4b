#include "platform/linux/GLibMainQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/EndlessBounds.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform::linux_impl {
namespace {

using namespace std::chrono_literals;

TEST(GLibMainQueue, StaysFifoAcrossPostingThreads) {
    GLibMainQueue queue;
    // Each post takes a number under a lock, so the posts' order is known; the runs must
    // follow it exactly, whichever thread posted.
    std::mutex order;
    int next = 0;
    std::vector<int> ran;
    auto postNumbered = [&] {
        std::lock_guard lock(order);
        const int number = next++;
        queue.post([&ran, number] { ran.push_back(number); });
    };
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) postNumbered();
        });
    }
    // The main thread runs tasks while the others are still posting, and posts too.
    for (int i = 0; i < 100; ++i) postNumbered();
    EXPECT_TRUE(queue.runUntil([&] { return ran.size() == kThreads * kEach + 100; }, 60s));
    for (auto& p : posters) p.join();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach + 100));
    for (int i = 0; i < static_cast<int>(ran.size()); ++i) ASSERT_EQ(ran[i], i);
}

TEST(GLibMainQueue, NeverRunsInlineAndTasksPostedByTasksComeAfter) {
    GLibMainQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(3); });
        // A nested run keeps the order too: 2 was queued before 3.
        queue.runUntil([&] { return ran.size() == 3; }, 10s);
    });
    queue.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(queue.runUntil([&] { return ran.size() == 3; }, 10s));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(GLibMainQueue, OnlyItsOwnerRunsItAndWaitsAreBounded) {
    GLibMainQueue queue;
    EXPECT_TRUE(queue.isMainThread());
    bool otherIsMain = true;
    bool refused = false;
    std::thread([&] {
        otherIsMain = queue.isMainThread();
        try {
            queue.runUntil([] { return true; }, 1ms);
        } catch (const foundation::Failure&) {
            refused = true;
        }
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(queue.runUntil([] { return false; }, 20ms));
    // A bound past GLib's longest timeout, or past what the clock holds, is kept: the run waits
    // for its condition.
    for (const auto bound : tarvo::testing::kEndlessBounds) {
        EXPECT_TRUE(tarvo::testing::runUntilAnsweredLate(queue, bound)) << bound.count();
    }
}

TEST(GLibMainQueue, AThrowingTaskIsLoggedAndDestroyedQueuesRunNothing) {
    headless::ScopedLogCapture log;
    int ran = 0;
    {
        GLibMainQueue queue;
        queue.post([] { throw std::runtime_error("task broke"); });
        queue.post([&] { ++ran; });
        EXPECT_TRUE(queue.runUntil([&] { return ran == 1; }, 10s));
        EXPECT_TRUE(log->contains(foundation::text::shownText("{}", std::string("task broke"))));
        queue.post([&] { ++ran; });
    }
    GLibMainQueue later;
    later.runUntil([] { return false; }, 20ms);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tarvo::platform::linux_impl

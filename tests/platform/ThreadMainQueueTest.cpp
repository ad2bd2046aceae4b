#include "platform/ThreadMainQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/EndlessBounds.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform {
namespace {

// Stops the queue if a test has not finished within its bound, so a fault fails the test
// instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(ThreadMainQueue& queue, std::chrono::seconds bound = std::chrono::seconds(20))
        : thread_([this, &queue, bound] {
              std::unique_lock lock(mutex_);
              if (!released_.wait_for(lock, bound, [this] { return done_; })) {
                  fired = true;
                  queue.stop();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_all();
        thread_.join();
    }
    std::atomic<bool> fired{false};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    std::thread thread_;
};

TEST(ThreadMainQueue, RunsPostsFromEveryThreadOnTheMainThreadInOrderUntilStopped) {
    ThreadMainQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::atomic<int> remaining{kThreads * kPerThread};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.post([&, t, i] {
                    if (!queue.isMainThread()) ++offMain;
                    seen[t].push_back(i);
                    if (--remaining == 0) queue.stop();
                });
            }
        });
    }
    Watchdog watchdog(queue);
    queue.run();
    for (auto& p : posters) p.join();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(offMain, 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(s[i], i);
    }
}

TEST(ThreadMainQueue, APostFromATaskRunsAfterItAndStopLeavesLaterTasksForTheNextRun) {
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    std::vector<int> ran;
    queue.post([&] {
        queue.post([&] { ran.push_back(3); });
        ran.push_back(1);
    });
    queue.post([&] {
        ran.push_back(2);
        queue.stop();
    });
    queue.run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    queue.post([&] { queue.stop(); });
    queue.run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // A stop before run() makes it return at once, running nothing.
    queue.post([&] { ran.push_back(4); });
    queue.stop();
    queue.run();
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(watchdog.fired);
}

TEST(ThreadMainQueue, AThrowingTaskIsAnErrorLineAndTheQueueGoesOn) {
    headless::ScopedLogCapture log;
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { queue.stop(); });
    queue.run();
    ASSERT_EQ(log->entries().size(), 1u);
    EXPECT_EQ(log->entries()[0].first, LogLevel::error);
    EXPECT_NE(log->entries()[0].second.find("MainQueue: a task failed: "), std::string::npos);
    EXPECT_NE(log->entries()[0].second.find(headless::hidden("boom")), std::string::npos);
}

// A host without a window waits for one answer: the queue runs until it has come, or for a
// bounded while, leaving later tasks for the next run.
TEST(ThreadMainQueue, RunUntilReturnsOnceDoneHoldsOrItsBoundPassesOrItIsStopped) {
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    std::vector<int> ran;
    bool answered = false;
    queue.post([&] { ran.push_back(1); });
    std::thread answerer([&] { queue.post([&] { answered = true; }); });
    EXPECT_TRUE(queue.runUntil([&] { return answered; }, std::chrono::seconds(20)));
    answerer.join();
    queue.post([&] { ran.push_back(2); });
    // Done already: nothing runs.
    EXPECT_TRUE(queue.runUntil([&] { return answered; }, std::chrono::seconds(20)));
    EXPECT_EQ(ran, (std::vector<int>{1}));

    // No answer within the bound: false, after running what was queued.
    EXPECT_FALSE(queue.runUntil([] { return false; }, std::chrono::milliseconds(20)));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // Stopped from another thread: false.
    std::thread stopper([&] { queue.stop(); });
    EXPECT_FALSE(queue.runUntil([] { return false; }, std::chrono::seconds(20)));
    stopper.join();
    EXPECT_FALSE(watchdog.fired);

    std::string type;
    std::thread([&] {
        try {
            queue.runUntil([] { return false; }, std::chrono::seconds(1));
        } catch (const foundation::Failure& failure) {
            type = failure.typeName();
        }
    }).join();
    EXPECT_EQ(type, "IllegalThreadAccess");
}

// "No bound" said as the longest bound there is, or as one past what the clock holds: the run
// waits for its condition, or for a stop, however long that takes.
TEST(ThreadMainQueue, ABoundPastWhatTheClockHoldsIsNoBound) {
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    for (const auto bound : testing::kEndlessBounds) {
        SCOPED_TRACE(bound.count());
        EXPECT_TRUE(testing::runUntilAnsweredLate(queue, bound));
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            queue.stop();
        });
        EXPECT_FALSE(queue.runUntil([] { return false; }, bound));
        stopper.join();
    }
    EXPECT_FALSE(watchdog.fired);
}

// A host that polls posts a task that posts itself again; another thread may post each task as
// the last one starts. Either way the queue never drains, and runUntil still returns once its
// bound has passed: not before it, and long before the watchdog would stop the queue.
TEST(ThreadMainQueue, RunUntilReturnsByItsBoundWhileTasksKeepComing) {
    using std::chrono::milliseconds;
    struct Row {
        const char* name;
        // Keeps tasks coming while `keepComing` runs the queue; answers how many ran.
        std::function<int(ThreadMainQueue&, const std::function<void()>& keepComing)> flow;
    };
    const Row rows[] = {
        {"a task that posts itself again",
         [](ThreadMainQueue& queue, const std::function<void()>& keepComing) {
             int ran = 0;
             std::function<void()> poll = [&] {
                 ++ran;
                 queue.post(poll);
             };
             queue.post(poll);
             keepComing();
             return ran;
         }},
        {"another thread posting",
         [](ThreadMainQueue& queue, const std::function<void()>& keepComing) {
             std::mutex mutex;
             std::condition_variable changed;
             int posted = 0;
             int started = 0;
             bool over = false;
             // Each task returns only once the next one is queued.
             const std::function<void()> task = [&] {
                 std::unique_lock lock(mutex);
                 ++started;
                 changed.notify_all();
                 changed.wait(lock, [&] { return posted > started || over; });
             };
             std::thread poster([&] {
                 std::unique_lock lock(mutex);
                 while (!over) {
                     queue.post(task);
                     ++posted;
                     changed.notify_all();
                     changed.wait(lock, [&] { return started == posted || over; });
                 }
             });
             keepComing();
             {
                 std::lock_guard lock(mutex);
                 over = true;
             }
             changed.notify_all();
             poster.join();
             return started;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ThreadMainQueue queue;
        Watchdog watchdog(queue, std::chrono::seconds(5));
        std::chrono::steady_clock::duration took{};
        bool answered = true;
        const int ran = row.flow(queue, [&] {
            const auto start = std::chrono::steady_clock::now();
            answered = queue.runUntil([] { return false; }, milliseconds(50));
            took = std::chrono::steady_clock::now() - start;
        });
        EXPECT_FALSE(watchdog.fired) << "runUntil returned only when the watchdog stopped it";
        EXPECT_FALSE(answered);
        EXPECT_GE(took, milliseconds(50));
        EXPECT_GT(ran, 1);
    }
}

// A stop belongs to one run: a run that returns because its answer came spends the stop asked
// before it returned, and the next run runs as usual.
TEST(ThreadMainQueue, AStopSpentByARunThatEndedOnItsAnswerIsNotCarriedIntoTheNext) {
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    bool answered = false;
    // The task that answers also stops the queue, as a host's answer handler may.
    queue.post([&] {
        answered = true;
        queue.stop();
    });
    EXPECT_TRUE(queue.runUntil([&] { return answered; }, std::chrono::seconds(20)));
    int ran = 0;
    queue.post([&] { ++ran; });
    queue.post([&] { ++ran; });
    EXPECT_TRUE(queue.runUntil([&] { return ran == 2; }, std::chrono::seconds(20)));

    // A stop asked between runs, spent by a run whose answer had come already.
    queue.stop();
    EXPECT_TRUE(queue.runUntil([&] { return ran == 2; }, std::chrono::seconds(20)));
    queue.post([&] { ++ran; });
    EXPECT_TRUE(queue.runUntil([&] { return ran == 3; }, std::chrono::seconds(20)));
    EXPECT_FALSE(watchdog.fired);
}

// A host waits for start-up with runUntil, then serves with run() until its shutdown thread
// stops the queue. The shutdown thread cannot know which run its stop meets: a run that
// returns for another reason first leaves the stop to the next run, at the top level and in a
// run nested in a task.
TEST(ThreadMainQueue, AStopFromAnotherThreadEndsTheNextRunWhenTheRunItMetReturnedFirst) {
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    const auto stopFromAnotherThread = [&] { std::thread([&] { queue.stop(); }).join(); };

    bool started = false;
    queue.post([&] {
        started = true;
        stopFromAnotherThread();
    });
    EXPECT_TRUE(queue.runUntil([&] { return started; }, std::chrono::seconds(20)));
    int ranAfter = 0;
    queue.post([&] { ++ranAfter; });
    queue.run();
    EXPECT_EQ(ranAfter, 0);
    EXPECT_FALSE(watchdog.fired);

    // Spent once it has ended a run: the next run runs on.
    EXPECT_TRUE(queue.runUntil([&] { return ranAfter == 1; }, std::chrono::seconds(20)));

    // Nested: the inner run returns on its answer, the outer one on the stop.
    bool answered = false;
    bool innerAnswered = false;
    queue.post([&] {
        queue.post([&] {
            answered = true;
            stopFromAnotherThread();
        });
        innerAnswered = queue.runUntil([&] { return answered; }, std::chrono::seconds(20));
        queue.post([&] { ++ranAfter; });
    });
    queue.run();
    EXPECT_TRUE(innerAnswered);
    EXPECT_EQ(ranAfter, 1);
    EXPECT_FALSE(watchdog.fired);
    EXPECT_TRUE(queue.runUntil([&] { return ranAfter == 2; }, std::chrono::seconds(20)));
}

// The start-up thread sets the host's condition and then its shutdown stops the queue, while
// runUntil idles: the stop wakes the run, which answers that its condition held, so the stop is
// not spent there and ends the next run(). Whether the thread runs before the wait, during it
// or as it wakes, the outcome is the same; the rounds meet each of these.
TEST(ThreadMainQueue, AStopThatWakesARunWhoseConditionHoldsEndsTheNextRun) {
    ThreadMainQueue queue;
    Watchdog watchdog(queue);
    for (int round = 0; round < 200 && !watchdog.fired; ++round) {
        std::atomic<bool> ready{false};
        std::thread startUp([&] {
            ready.store(true);
            queue.stop();
        });
        EXPECT_TRUE(queue.runUntil([&] { return ready.load(); }, std::chrono::seconds(20)));
        startUp.join();
        int ranAfter = 0;
        queue.post([&] { ++ranAfter; });
        queue.run();
        EXPECT_EQ(ranAfter, 0) << "round " << round;
        // Spent by the run it ended: the next run runs on.
        EXPECT_TRUE(queue.runUntil([&] { return ranAfter == 1; }, std::chrono::seconds(20)));
    }
    EXPECT_FALSE(watchdog.fired);
}

TEST(ThreadMainQueue, RunRefusesAnyThreadButTheMainThread) {
    ThreadMainQueue queue;
    bool ran = false;
    queue.post([&] { ran = true; });
    std::string type;
    std::thread([&] {
        try {
            queue.run();
        } catch (const foundation::Failure& failure) {
            type = failure.typeName();
        }
    }).join();
    EXPECT_EQ(type, "IllegalThreadAccess");
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tarvo::platform

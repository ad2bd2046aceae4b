#pragma once

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace tarvo::testing {

// Bounds a main queue's run must keep, however long: the usual "no bound", one past what the
// clock holds, and one past GLib's longest timeout.
inline const std::chrono::milliseconds kEndlessBounds[] = {
    std::chrono::milliseconds::max(),
    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::years(300)),
    std::chrono::milliseconds(1LL << 32)};

// Runs `queue` for `done` with `bound` while another thread makes `done` hold, a little after
// the run began: what the run answers.
template <class Queue>
bool runUntilAnsweredLate(Queue& queue, std::chrono::milliseconds bound) {
    std::atomic<bool> answered{false};
    std::binary_semaphore began{0};
    bool first = true;
    std::thread answerer([&] {
        began.acquire();
        // Long enough for a run that ignores its bound to have returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.post([&] { answered = true; });
    });
    const bool held = queue.runUntil(
        [&] {
            if (first) began.release();
            first = false;
            return answered.load();
        },
        bound);
    answerer.join();
    return held;
}

}  // namespace tarvo::testing

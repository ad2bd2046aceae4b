#pragma once

#include <functional>

namespace tarvo::viewframe {

// A repeating action on the main thread's loop, idle until started.
class TimerLoop {
public:
    virtual ~TimerLoop() = default;

    // What each firing runs; looked up at every firing, so a replacement applies from the next.
    virtual const std::function<void()>& onTick() const = 0;
    virtual void setOnTick(std::function<void()> action) = 0;
    // Starts firing: at once, then every half second (the argument is not read).
    virtual void startWith(int interval) = 0;
    // It never fires again; harmless when idle.
    virtual void stop() = 0;
    virtual bool isLooping() const = 0;
};

}  // namespace tarvo::viewframe

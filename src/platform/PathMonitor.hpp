#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/MainQueue.hpp"

namespace tarvo::platform {

// The device's network path as a monitor reports it: which kinds of interface it uses.
struct NetworkPath {
    bool usesWifi = false;
    bool usesCellular = false;
    bool usesWired = false;
    // A person-readable account of the path ("satisfied (wifi: Casa)"); empty when the system
    // gives none.
    std::string description;

    bool operator==(const NetworkPath&) const = default;
};

// Watches the device's network path. Implementations watch the system and `report` each path;
// this class brings the reports to the handler on the main queue and keeps them from it once
// the monitor is cancelled. Main thread only.
class PathMonitor {
  public:
    using UpdateHandler = std::function<void(const NetworkPath& path)>;

    explicit PathMonitor(std::shared_ptr<MainQueue> mainQueue);
    PathMonitor(const PathMonitor&) = delete;
    PathMonitor& operator=(const PathMonitor&) = delete;
    virtual ~PathMonitor();

    // Starts watching: `handler` hears the current path, then every change, each on the main
    // queue, never inside this call. A second start is ignored. What the handler throws is
    // logged and goes no further.
    void start(UpdateHandler handler);
    // Stops for good: once it returns, the handler hears nothing more, not even an update
    // already queued. Destroying the monitor cancels it.
    void cancel();

  protected:
    // Begins watching the system; `report` follows with the current path and each change.
    virtual void beginWatching() = 0;
    // Stops watching; no `report` may follow its return. Implementations call `cancel` from
    // their destructor.
    virtual void endWatching() = 0;
    // Hands a path over (main thread); it reaches the handler through the main queue.
    void report(const NetworkPath& path);

  private:
    struct Shared;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<Shared> shared_;
    bool started_ = false;
};

// The system's monitor. Linux: NetworkManager (its primary connection's devices: Wi-Fi, modems
// as cellular, Ethernet as wired). Without a running NetworkManager it logs that once and
// reports nothing.
std::unique_ptr<PathMonitor> makePlatformPathMonitor(std::shared_ptr<MainQueue> mainQueue);

}  // namespace tarvo::platform

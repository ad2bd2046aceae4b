#pragma once

#include <memory>
#include <set>

#include "platform/PathMonitor.hpp"

namespace tarvo::platform::headless {

// The network of a test: monitors made from it hear each path the test pushes, through the
// main queue. Main thread only.
class HeadlessNetwork : public std::enable_shared_from_this<HeadlessNetwork> {
  public:
    explicit HeadlessNetwork(std::shared_ptr<MainQueue> mainQueue)
        : mainQueue_(std::move(mainQueue)) {}

    // A new monitor of this network; once started it hears the current path (if one was
    // pushed), then every push.
    std::unique_ptr<PathMonitor> makeMonitor();
    // The path changes to `path`: every started monitor hears it.
    void push(const NetworkPath& path);
    // Monitors started and not cancelled.
    int watching() const { return static_cast<int>(monitors_.size()); }

  private:
    class Monitor;

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<const NetworkPath> current_;
    std::set<Monitor*> monitors_;
};

}  // namespace tarvo::platform::headless

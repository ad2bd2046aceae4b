/*
 * Links a test's network to its monitors: a pushed path is kept for monitors that start later and
 * reported at once to those already watching.
 */
#include "platform/headless/HeadlessPathMonitor.hpp"

namespace tarvo::platform::headless {

class HeadlessNetwork::Monitor final : public PathMonitor {
  public:
    // The base is initialised before `network_`, so `network` is read before it is moved from.
    explicit Monitor(std::shared_ptr<HeadlessNetwork> network)
        : PathMonitor(network->mainQueue_), network_(std::move(network)) {}
    // Cancels here because a virtual call made from the base destructor would no longer reach
    // endWatching().
    ~Monitor() override { cancel(); }

    void hear(const NetworkPath& path) { report(path); }

  protected:
    void beginWatching() override {
        network_->monitors_.insert(this);
        if (network_->current_) report(*network_->current_);
    }
    void endWatching() override { network_->monitors_.erase(this); }

  private:
    std::shared_ptr<HeadlessNetwork> network_;
};

std::unique_ptr<PathMonitor> HeadlessNetwork::makeMonitor() {
    return std::make_unique<Monitor>(shared_from_this());
}

void HeadlessNetwork::push(const NetworkPath& path) {
    current_ = std::make_shared<const NetworkPath>(path);
    for (Monitor* monitor : monitors_) monitor->hear(path);
}

}  // namespace tarvo::platform::headless

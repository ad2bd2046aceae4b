#pragma once

#include <memory>
#include <utility>

#include "platform/NsQueueDispatcher.hpp"

namespace tarvo::appmanagement {

// The catalogue's dispatcher of backend tasks: posts them to the main queue and is handed out
// on the main thread only. Built once at start-up and shared by the catalogue's clients.
class ApplicationDispatcher final : public platform::MainThreadDispatcher {
  public:
    explicit ApplicationDispatcher(std::shared_ptr<platform::MainQueue> mainQueue)
        : MainThreadDispatcher("ApplicationDispatcher", std::move(mainQueue)) {}
};

}  // namespace tarvo::appmanagement

/*
 * Fails each request with the same text, whatever was asked. The answer goes through the queue, so
 * a caller hears it once the queue runs.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/HttpClient.hpp"
#include "platform/MainQueue.hpp"

namespace tarvo::testing {

// Answers every request with one transport failure, posted like a real client's.
class FailingHttpClient final : public platform::HttpClient {
  public:
    FailingHttpClient(std::shared_ptr<platform::MainQueue> queue, std::string failure)
        : queue_(std::move(queue)), failure_(std::move(failure)) {}

    void send(platform::HttpRequest, Completion completion) override {
        // Completion and text are captured by value, so the posted task does not refer back to
        // this client.
        queue_->post([completion = std::move(completion), failure = failure_] {
            completion(platform::HttpResult::transportFailure(failure));
        });
    }

  private:
    std::shared_ptr<platform::MainQueue> queue_;
    std::string failure_;
};

}  // namespace tarvo::testing

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/BackgroundWorker.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// Decodes image files from outside on a thread of its own and hands each picture to the main
// queue: however much work a file asks (its size and scans within the image limits), the main
// thread never waits on it. Main thread.
class BackgroundImageDecoder {
  public:
    using Decoded = std::function<void(std::optional<ui::Image>)>;

    BackgroundImageDecoder(std::shared_ptr<const ImageCodec> codec,
                           std::shared_ptr<MainQueue> mainQueue);
    BackgroundImageDecoder(const BackgroundImageDecoder&) = delete;
    BackgroundImageDecoder& operator=(const BackgroundImageDecoder&) = delete;

    // `bytes` decoded as ImageCodec::decode does, off the main thread; `done` then runs from the
    // main queue with the picture, or none. Never inside this call. Destroying the decoder waits
    // for a decode under way and drops those not begun; a `done` already posted still runs.
    void decode(std::string bytes, Decoded done);

  private:
    std::shared_ptr<const ImageCodec> codec_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::unique_ptr<BackgroundWorker> worker_;  // started for the first picture
};

}  // namespace tarvo::platform

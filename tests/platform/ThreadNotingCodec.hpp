#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ImageCodec.hpp"

namespace tarvo::testing {

// The platform's codec, noting on which thread each file was decoded and the width it declared:
// what shows that a picture from outside was decoded off the main thread.
class ThreadNotingCodec final : public platform::ImageCodec {
  public:
    struct Decode {
        std::thread::id thread;
        std::uint32_t width;
    };

    std::string encodeJpeg(const platform::ui::Image& image, double quality) const override {
        return codec_->encodeJpeg(image, quality);
    }
    std::string encodePng(const platform::ui::Image& image) const override {
        return codec_->encodePng(image);
    }
    platform::ui::Image draw(const platform::ui::Image& image, platform::ui::Size size,
                             double scale) const override {
        return codec_->draw(image, size, scale);
    }

    // The threads that decoded a file `width` pixels wide.
    std::vector<std::thread::id> threadsDecoding(std::uint32_t width) const {
        std::lock_guard lock(mutex_);
        std::vector<std::thread::id> threads;
        for (const Decode& decode : decodes_) {
            if (decode.width == width) threads.push_back(decode.thread);
        }
        return threads;
    }

  protected:
    std::optional<platform::ui::Image> decodeWithin(std::string_view bytes,
                                                    const platform::ImageHeader& header) const override {
        {
            std::lock_guard lock(mutex_);
            decodes_.push_back({std::this_thread::get_id(), header.width});
        }
        return codec_->decode(bytes);
    }

  private:
    std::shared_ptr<platform::ImageCodec> codec_ = platform::makePlatformImageCodec();
    mutable std::mutex mutex_;
    mutable std::vector<Decode> decodes_;
};

}  // namespace tarvo::testing

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/BackgroundWorker.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::viewframe {

// What an image text came to: a call that answers the image or throws what NativeImage::getImage
// throws for the text.
using ImageResult = std::function<platform::ui::Image()>;

// Makes images of texts from outside (a backend's logo) for a screen without holding the main
// thread on a large picture. Main thread.
class ImageLoader {
  public:
    // Pictures of at most this many pixels, the size of any icon, take a few milliseconds and
    // are decoded at once.
    static constexpr std::uint64_t kDecodedAtOnce = 1u << 20;

    // Without a main queue every picture is decoded at once.
    ImageLoader(std::shared_ptr<const platform::ImageCodec> codec,
                std::shared_ptr<platform::MainQueue> mainQueue);
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The image of `text`, as NativeImage::getImage makes it, handed to `show`: within this call
    // for a small picture (and for a text that is no picture), else decoded on the loader's own
    // thread and `show` run from the main queue. Destroying the loader waits for a picture being
    // decoded and drops those not begun; a `show` already posted still runs.
    void load(std::string_view text, std::function<void(const ImageResult&)> show);

  private:
    std::shared_ptr<const platform::ImageCodec> codec_;
    std::shared_ptr<platform::MainQueue> mainQueue_;
    std::unique_ptr<platform::BackgroundWorker> worker_;  // started for the first large picture
};

}  // namespace tarvo::viewframe

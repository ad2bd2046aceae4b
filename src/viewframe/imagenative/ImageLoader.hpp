#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/BackgroundImageDecoder.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::viewframe {

// What an image text came to: a call that answers the image or throws what NativeImage::getImage
// throws for the text.
using ImageResult = std::function<platform::ui::Image()>;

// Makes images of texts from outside (a backend's logo) for a screen without holding the main
// thread on the picture: whatever its size, a file's work is not known before it is decoded.
// Main thread.
class ImageLoader {
  public:
    // Without a main queue every picture is decoded at once.
    ImageLoader(std::shared_ptr<const platform::ImageCodec> codec,
                std::shared_ptr<platform::MainQueue> mainQueue);
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The image of `text`, as NativeImage::getImage makes it, handed to `show`: decoded on the
    // loader's own thread and `show` run from the main queue; within this call only for a text
    // whose base64 gives no bytes, which has nothing to decode. Destroying the loader waits for a
    // picture being decoded and drops those not begun; a `show` already posted still runs.
    void load(std::string_view text, std::function<void(const ImageResult&)> show);

  private:
    std::shared_ptr<const platform::ImageCodec> codec_;
    bool hasMainQueue_;
    platform::BackgroundImageDecoder decoder_;
};

}  // namespace tarvo::viewframe

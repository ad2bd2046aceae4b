/*
 * Base64 is read on the calling thread; only picture decoding goes to decoder_. Either way `show`
 * gets a call that yields the image or throws.
 */
#include "viewframe/imagenative/ImageLoader.hpp"

#include <optional>
#include <string>
#include <utility>

#include "viewframe/imagenative/NativeImage.hpp"

namespace tarvo::viewframe {

// Members initialise in declaration order, so the first two read the parameters before decoder_
// takes them by move.
ImageLoader::ImageLoader(std::shared_ptr<const platform::ImageCodec> codec,
                         std::shared_ptr<platform::MainQueue> mainQueue)
    : codec_(codec), hasMainQueue_(mainQueue != nullptr),
      decoder_(std::move(codec), std::move(mainQueue)) {}

void ImageLoader::load(std::string_view text, std::function<void(const ImageResult&)> show) {
    std::optional<std::string> bytes = NativeImage::bytesOf(text);
    if (!hasMainQueue_ || !bytes) {
        const NativeImage images(*codec_);
        // Refers to locals, so it is callable only until `show` returns.
        show([&] { return images.imageOf(bytes); });
        return;
    }
    decoder_.decode(std::move(*bytes),
                    [show = std::move(show)](std::optional<platform::ui::Image> image) {
                        show([&] { return NativeImage::required(std::move(image)); });
                    });
}

}  // namespace tarvo::viewframe

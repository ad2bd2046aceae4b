#include "viewframe/imagenative/ImageLoader.hpp"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/ImageHeader.hpp"
#include "viewframe/imagenative/NativeImage.hpp"

namespace tarvo::viewframe {

ImageLoader::ImageLoader(std::shared_ptr<const platform::ImageCodec> codec,
                         std::shared_ptr<platform::MainQueue> mainQueue)
    : codec_(std::move(codec)), mainQueue_(std::move(mainQueue)) {}

void ImageLoader::load(std::string_view text, std::function<void(const ImageResult&)> show) {
    std::optional<std::string> bytes = NativeImage::bytesOf(text);
    const auto header = bytes ? platform::readImageHeader(*bytes) : std::nullopt;
    if (!mainQueue_ || !header ||
        std::uint64_t{header->width} * header->height <= kDecodedAtOnce) {
        const NativeImage images(*codec_);
        show([&] { return images.imageOf(bytes); });
        return;
    }
    if (!worker_) worker_ = std::make_unique<platform::BackgroundWorker>();
    worker_->submit([codec = codec_, queue = mainQueue_, bytes = std::move(bytes),
                     show = std::move(show)] {
        std::optional<platform::ui::Image> image;
        std::exception_ptr failure;
        try {
            image = NativeImage(*codec).imageOf(bytes);
        } catch (...) {
            failure = std::current_exception();
        }
        queue->post([image = std::move(image), failure, show]() mutable {
            show([&]() -> platform::ui::Image {
                if (failure) std::rethrow_exception(failure);
                return std::move(*image);
            });
        });
    });
}

}  // namespace tarvo::viewframe

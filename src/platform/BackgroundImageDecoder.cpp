/*
 * Moves image decoding onto a lazily started worker thread: each call becomes a job that decodes
 * there, then posts the picture and its callback to the main queue.
 */
#include "platform/BackgroundImageDecoder.hpp"

#include <utility>

namespace tarvo::platform {

BackgroundImageDecoder::BackgroundImageDecoder(std::shared_ptr<const ImageCodec> codec,
                                               std::shared_ptr<MainQueue> mainQueue)
    : codec_(std::move(codec)), mainQueue_(std::move(mainQueue)) {}

void BackgroundImageDecoder::decode(std::string bytes, Decoded done) {
    if (!worker_) worker_ = std::make_unique<BackgroundWorker>();
    // The job holds its own shares of codec and queue and never touches the decoder object.
    worker_->submit([codec = codec_, queue = mainQueue_, bytes = std::move(bytes),
                     done = std::move(done)]() mutable {
        // The codec throws nothing: what it cannot decode, memory included, is no picture.
        queue->post([image = codec->decode(bytes), done = std::move(done)]() mutable {
            done(std::move(image));
        });
    });
}

}  // namespace tarvo::platform

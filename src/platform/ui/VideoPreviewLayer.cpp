/*
 * Feeds each frame the session's camera reports to the view's image, and projects a code's bounds
 * from frame coordinates onto the layer. The observer number that make() stores is what the
 * destructor uses to unsubscribe.
 */
#include "platform/ui/VideoPreviewLayer.hpp"

#include <algorithm>

namespace tarvo::platform::ui {

VideoPreviewLayer::VideoPreviewLayer(std::shared_ptr<CaptureSession> session)
    : session_(std::move(session)) {}

std::shared_ptr<VideoPreviewLayer> VideoPreviewLayer::make(
    std::shared_ptr<CaptureSession> session) {
    std::shared_ptr<VideoPreviewLayer> layer(new VideoPreviewLayer(std::move(session)));
    if (const auto& camera = layer->session_->input()) {
        // Held weakly, the layer is not kept alive by its own observer; a frame that comes after
        // it is gone is dropped.
        std::weak_ptr<VideoPreviewLayer> weak = layer;
        layer->observer_ = camera->addFrameObserver([weak](const CameraFrame& frame) {
            if (auto shown = weak.lock()) shown->image = frame;
        });
    }
    return layer;
}

VideoPreviewLayer::~VideoPreviewLayer() {
    if (observer_ && session_->input()) session_->input()->removeFrameObserver(*observer_);
}

std::optional<Rect> VideoPreviewLayer::transformedMetadataObject(
    const CodeDetection& detection) const {
    const Size source = detection.frameSize;
    if (source.width <= 0.0 || source.height <= 0.0) return std::nullopt;
    double sx = frame.width() / source.width;
    double sy = frame.height() / source.height;
    // A 200x200 source in a 100x200 layer gives sx 0.5 and sy 1. Fill takes 1 for both, so offsetX
    // is (100 - 200) / 2 = -50, and a code at x 100 lands at 50.
    if (contentMode == ContentMode::ScaleAspectFill) sx = sy = std::max(sx, sy);
    if (contentMode == ContentMode::ScaleAspectFit) sx = sy = std::min(sx, sy);
    const double offsetX = (frame.width() - source.width * sx) / 2.0;
    const double offsetY = (frame.height() - source.height * sy) / 2.0;
    const Rect code = detection.bounds();
    return Rect{{offsetX + code.minX() * sx, offsetY + code.minY() * sy},
                {code.width() * sx, code.height() * sy}};
}

}  // namespace tarvo::platform::ui

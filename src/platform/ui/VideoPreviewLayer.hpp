#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/CaptureSession.hpp"
#include "platform/CodeReader.hpp"
#include "platform/ui/ImageView.hpp"

namespace tarvo::platform::ui {

// Shows the frames of a capture session's camera as they come, placed by its content mode
// (the video gravity), and maps what the code reader found onto itself. A session without an
// input shows nothing. Main thread.
class VideoPreviewLayer final : public ImageView {
  public:
    static std::shared_ptr<VideoPreviewLayer> make(std::shared_ptr<CaptureSession> session);
    ~VideoPreviewLayer() override;

    std::string_view kindName() const override { return "VideoPreviewLayer"; }

    const std::shared_ptr<CaptureSession>& session() const { return session_; }

    // Where the detected code lies on this layer (its own coordinates): the code's bounds in
    // the frame, scaled and centred as the content mode places the frame (aspect fill, aspect
    // fit, else stretched). None for a detection without a frame size.
    std::optional<Rect> transformedMetadataObject(const CodeDetection& detection) const;

  private:
    explicit VideoPreviewLayer(std::shared_ptr<CaptureSession> session);

    std::shared_ptr<CaptureSession> session_;
    std::optional<std::uint64_t> observer_;
};

}  // namespace tarvo::platform::ui

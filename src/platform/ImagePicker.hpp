#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/Camera.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// Where a picked picture comes from.
enum class ImagePickerSourceType { photoLibrary, camera };

struct ImagePickRequest {
    ImagePickerSourceType sourceType = ImagePickerSourceType::photoLibrary;
    // Whether the person may crop the picture before confirming it (where the system offers
    // such a step).
    bool allowsEditing = false;
};

// The system's way for a person to choose one picture: from the photo library or taken with
// the camera. Main thread only.
class ImagePicker {
  public:
    // The chosen picture, or none when the person cancelled (or nothing could be read).
    using Completion = std::function<void(std::optional<ui::Image> picked)>;

    ImagePicker() = default;
    ImagePicker(const ImagePicker&) = delete;
    ImagePicker& operator=(const ImagePicker&) = delete;
    virtual ~ImagePicker() = default;

    // Starts one choice. `completion` runs exactly once, on the main thread, never inside this
    // call. A pick started while another is open ends the other first, as cancelled.
    virtual void pick(const ImagePickRequest& request, Completion completion) = 0;
};

// The system's picker: on Linux the library is GTK 4's native file chooser (images only) and
// the camera is `camera`'s still capture (no camera: every camera pick is cancelled). Linux
// offers no crop step.
std::shared_ptr<ImagePicker> makePlatformImagePicker(std::shared_ptr<MainQueue> mainQueue,
                                                     std::shared_ptr<Camera> camera,
                                                     std::shared_ptr<const ImageCodec> codec);

}  // namespace tarvo::platform

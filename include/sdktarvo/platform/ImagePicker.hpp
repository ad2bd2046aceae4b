#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/ui/Image.hpp"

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
// the camera. Main thread only. A host gives its own through HostWindow::Settings; the
// library's picture screens call `pick` when they appear and hand the picture to the page.
class SDKT_EXPORT ImagePicker {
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

}  // namespace tarvo::platform

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/Failure.hpp"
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

// How a pick ended: the chosen picture; or none, with the failure that kept it from being
// taken (a camera that failed), or without one when the person cancelled or nothing could be
// read. A picture, none (std::nullopt) or a failure converts to it, so a picker answers
// `completion(picture)`, `completion(std::nullopt)` or `completion(failure)`.
struct ImagePickResult {
    std::optional<ui::Image> picture;
    std::optional<foundation::Failure> failure;

    ImagePickResult() = default;
    ImagePickResult(std::nullopt_t) {}
    ImagePickResult(ui::Image picked) : picture(std::move(picked)) {}
    ImagePickResult(std::optional<ui::Image> picked) : picture(std::move(picked)) {}
    ImagePickResult(foundation::Failure failed) : failure(std::move(failed)) {}
};

// The system's way for a person to choose one picture: from the photo library or taken with
// the camera. Main thread only. A host gives its own through HostWindow::Settings; the
// library's picture screens call `pick` when they appear and hand the picture to the page.
class SDKT_EXPORT ImagePicker {
  public:
    using Completion = std::function<void(ImagePickResult result)>;

    ImagePicker() = default;
    ImagePicker(const ImagePicker&) = delete;
    ImagePicker& operator=(const ImagePicker&) = delete;
    virtual ~ImagePicker() = default;

    // Starts one choice. `completion` runs exactly once, on the main thread, never inside this
    // call. A pick started while another is open ends the other first, as cancelled.
    virtual void pick(const ImagePickRequest& request, Completion completion) = 0;

    // The person gives up waiting (the screen's "Cancelar"): the open pick ends as cancelled,
    // its completion running inside this call, and a camera the pick started stops. False when
    // no pick is open or this picker cannot end one; the screen then stops waiting by itself and
    // lets a later completion go unheard. The default cannot end a pick.
    virtual bool cancel() { return false; }
};

}  // namespace tarvo::platform

#pragma once

#include <memory>

#include "platform/Camera.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/ImagePicker.hpp"
#include "platform/MainQueue.hpp"

namespace tarvo::platform {

// The system's picker: on Linux the library is GTK 4's native file chooser (images only) and
// the camera is `camera`'s still capture (no camera: every camera pick is cancelled; a camera
// that fails ends the pick with its failure). Linux offers no crop step.
std::shared_ptr<ImagePicker> makePlatformImagePicker(std::shared_ptr<MainQueue> mainQueue,
                                                     std::shared_ptr<Camera> camera,
                                                     std::shared_ptr<const ImageCodec> codec);

}  // namespace tarvo::platform

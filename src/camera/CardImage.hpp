#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Camera.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::camera {

// The ID-card scanner's pixel work. The screen is portrait and its guide a landscape card; a
// frame stands as its camera says (`platform::CameraFrameOrientation`). An upright frame (a
// camera on a desk) is cut as it is; a frame turned as a phone's landscape sensor gives it is
// first turned a quarter turn clockwise (a mark at the top left of the sensor's picture ends at
// the top right). Plain functions of their arguments: safe on any thread.

using platform::CameraFrameOrientation;

// A frame's size once upright: a turned frame's sides swap.
platform::ui::Size uprightSize(const platform::ui::Image& frame, CameraFrameOrientation orientation);

// Where the preview cuts an upright frame of `extent` pixels to fill a capture view of `bounds`:
// the frame's full width, the view's aspect, centred vertically. A view proportionally taller
// than the frame gives a rectangle beyond the frame's top and bottom (a negative y). A view
// without area keeps the whole frame.
platform::ui::Rect cropRect(platform::ui::Size extent, platform::ui::Size bounds);

// A side as the still's crop takes it: truncated toward zero to a 32-bit integer (saturating;
// not-a-number gives 0), then down to a multiple of 4 toward zero.
int sideInMultiplesOf4(double side);

// Where a turned still is cut: the turned still's width and the height of the preview view's
// aspect, each in multiples of 4, centred on the still's upright `extent`. None for a preview
// view without area.
std::optional<platform::ui::Rect> stillCropRect(platform::ui::Size extent,
                                                platform::ui::Size previewBounds);

// Where an upright still is cut: the largest part of the preview view's aspect that the still
// holds, sides in multiples of 4, centred. A landscape still at its full width is less tall
// than the guide's aspect: its photo would carry empty bands. None for a preview view without
// area.
std::optional<platform::ui::Rect> stillCropWithin(platform::ui::Size extent,
                                                  platform::ui::Size previewBounds);

// The part `crop` (whole pixels, rounded, in upright coordinates) of `image` stood upright as
// `orientation` says; what of `crop` lies beyond the picture is transparent. Scale 1.
platform::ui::Image uprightCut(const platform::ui::Image& image, const platform::ui::Rect& crop,
                               CameraFrameOrientation orientation);

// A camera frame as the preview shows it: stood upright, cut by `cropRect` and drawn at one
// pixel a point into a bitmap of the capture view's `bounds`. The empty image for a view
// without area.
platform::ui::Image previewFrame(const platform::ui::Image& frame, platform::ui::Size bounds,
                                 CameraFrameOrientation orientation,
                                 const platform::ImageCodec& codec);

// A still as the confirmation view shows it and the OCR request sends it.
struct CapturedPhoto {
    std::shared_ptr<const platform::ui::Image> image;
    // The photo's PNG bytes as standard base64.
    std::string pngBase64;
};

// The still's JPEG bytes stood upright, cut (`stillCropRect` when turned, `stillCropWithin`
// when upright) and encoded. None when the bytes are not an image, the preview view has no
// area, or the encoding gives nothing. Prints the line "------enhancedImage=" with the upright
// still's description before it cuts.
std::optional<CapturedPhoto> stillPhoto(std::string_view jpeg, platform::ui::Size previewBounds,
                                        CameraFrameOrientation orientation,
                                        const platform::ImageCodec& codec);

}  // namespace tarvo::camera

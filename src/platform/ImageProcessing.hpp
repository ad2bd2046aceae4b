#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/Quadrilateral.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// Colour controls as a camera frame filter applies them.
struct ColorControls {
    double brightness = 0.0;
    double contrast = 1.0;
    double saturation = 1.0;
};

// Pixel work on camera frames. Every call is thread-safe and keeps no state (detection reuses
// per-thread scratch planes, which no answer depends on); a call that fails inside the image
// library, or is handed a frame past the installed image limits (ImageLimits.hpp), answers its
// input (filters and fills) or no candidates (detection). Corners and points may lie anywhere,
// beyond the frame and beyond an int.
class ImageProcessing {
  public:
    ImageProcessing() = default;
    ImageProcessing(const ImageProcessing&) = delete;
    ImageProcessing& operator=(const ImageProcessing&) = delete;
    virtual ~ImageProcessing() = default;

    // Per pixel, on straight colour c in [0, 1]: with the Rec. 709 luma
    // L = 0.2126 r + 0.7152 g + 0.0722 b, c1 = L + saturation * (c - L), c2 = c1 + brightness,
    // c3 = (c2 - 0.5) * contrast + 0.5, clamped to [0, 1] and rounded to 8 bits; alpha kept.
    // Works in the pixels of `image`: a caller done with its frame moves it in and pays for no
    // copy.
    virtual ui::Image colorControls(ui::Image image, ColorControls controls) const = 0;

    // Convex quadrilaterals that may be a rectangle seen in `image` whose longer side is about
    // `aspectRatio` times its shorter one (either orientation), the largest first, at most
    // `maxCount`.
    virtual std::vector<Quadrilateral> detectRectangles(const ui::Image& image,
                                                        double aspectRatio,
                                                        int maxCount) const = 0;
    // Why detectRectangles can find nothing on this install (what it needs cannot be loaded),
    // or none when it can detect. May load what detection needs.
    virtual std::optional<foundation::Failure> cannotDetect() const { return std::nullopt; }

    // `image` with `colour` composited source-over on the pixels whose centres lie inside
    // `quad` (straight colour; out = a * colour + (1 - a) * pixel on opaque pixels). The other
    // pixels are unchanged. Works in the pixels of `image`, as colorControls does.
    virtual ui::Image fillQuadrilateral(ui::Image image, const Quadrilateral& quad,
                                        ui::Color colour) const = 0;
};

// The platform's image processing (OpenCV on Linux).
std::shared_ptr<ImageProcessing> makePlatformImageProcessing();

}  // namespace tarvo::platform

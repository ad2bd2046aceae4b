#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/camera/VNRectangleFeature.hpp"
#include "sdktarvo/platform/Quadrilateral.hpp"
#include "sdktarvo/platform/ui/Image.hpp"
#include "sdktarvo/platform/ui/Rect.hpp"

namespace tarvo::camera {

// Hands one frame from one thread to exactly one taker: taking is one atomic exchange, so a
// second take finds the handle empty.
class ImageHandOver {
  public:
    ImageHandOver() = default;
    explicit ImageHandOver(platform::ui::Image image) { put(std::move(image)); }
    ImageHandOver(const ImageHandOver&) = delete;
    ImageHandOver& operator=(const ImageHandOver&) = delete;
    ~ImageHandOver() { delete slot_.exchange(nullptr, std::memory_order_acquire); }

    // Replaces what the handle holds (an image not taken yet is dropped).
    void put(platform::ui::Image image) {
        delete slot_.exchange(new platform::ui::Image(std::move(image)), std::memory_order_acq_rel);
    }
    std::unique_ptr<platform::ui::Image> take() {
        return std::unique_ptr<platform::ui::Image>(
            slot_.exchange(nullptr, std::memory_order_acq_rel));
    }

  private:
    std::atomic<platform::ui::Image*> slot_{nullptr};
};

// A rectangle detector built for one call: the query it answers on the platform's image
// processing.
class SDKT_EXPORT RectangleDetector {
  public:
    RectangleDetector(double aspectRatio, int maxFeatureCount)
        : aspectRatio_(aspectRatio), maxFeatureCount_(maxFeatureCount) {}

    // Candidate quadrilaterals in y-up image space, the largest first; none when the image
    // library fails.
    std::vector<platform::Quadrilateral> featuresInImage(const platform::ui::Image& image) const;

  private:
    double aspectRatio_;
    int maxFeatureCount_;
};

// Camera frames of the ID card: a contrast filter, the card's outline and a translucent patch
// over it. Keeps nothing between calls; every operation may run on any thread. Exported to
// hosts as SDKTProcessImage (sdktarvo/Camera.hpp).
class SDKT_EXPORT ProcessImage {
  public:
    struct Result {
        std::shared_ptr<const VNRectangleFeature> first;  // the rectangle used for this frame
        bool second = true;                               // no detection ran
        platform::ui::Image third;                        // the processed frame
    };

    ProcessImage() = default;

    // Takes the frame out of `cop`, raises its contrast, finds the card when `boderDetect`
    // (otherwise keeps `lastRectangle`) and highlights the rectangle used. An empty or already
    // taken `cop` gives (lastRectangle, true, no image).
    Result captureProcess(ImageHandOver& cop, bool boderDetect,
                          std::shared_ptr<const VNRectangleFeature> lastRectangle) const;

    // Contrast 1.1; the enhance filter is grey (saturation 0) with contrast 1.14. A filter that
    // fails inside the image library answers its input.
    platform::ui::Image filteredImageUsingContrastFilter(const platform::ui::Image& image) const;
    platform::ui::Image filteredImageUsingEnhanceFilter(const platform::ui::Image& image) const;
    // Aspect ratio 1.6, at most 10 candidates; none when the platform has no image processing
    // or its imaging module cannot be loaded (one log line says why).
    std::optional<RectangleDetector> highAccuracyRectangleDetector() const;

    // The candidate whose left edge comes closest to 1.6 times its top edge (side lengths in
    // single precision); ties go to the larger sides, then to the earlier candidate.
    static std::optional<platform::Quadrilateral> _biggestRectangle(
        const std::vector<platform::Quadrilateral>& rectangles);
    // That candidate's corners renamed by their angle around the bounding box's centre, sealed.
    static std::shared_ptr<const VNRectangleFeature> biggestRectangle(
        const std::vector<platform::Quadrilateral>& rectangles);
    // The bounding box of the first `numberOfPoints` points (clamped to the array's length);
    // an empty array gives a zero rectangle at the origin.
    static platform::ui::Rect cGRectSmallestWithCGPoints(
        std::span<const platform::ui::Point> pointsArray, std::int32_t numberOfPoints);

    // `image` with a 30 % orange patch over the feature's quadrilateral; unchanged when the
    // feature lacks a corner.
    platform::ui::Image drawHighlightOverlay(const VNRectangleFeature& rectangleFeature,
                                             const platform::ui::Image& image) const;
};

}  // namespace tarvo::camera

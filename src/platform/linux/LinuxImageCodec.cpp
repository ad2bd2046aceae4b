/*
 * Turns RGBA pictures into PNG or JPEG bytes and back, and redraws them at another size. Encoding
 * and drawing first check that the pixel buffer matches the stated dimensions, then hand over to
 * the file functions or the imaging module; what they refuse, or lack memory for, comes back as an
 * empty value. The codec keeps no state of its own.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "platform/ImageCodec.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/linux/LoadableModule.hpp"
#include "platform/linux/JpegFile.hpp"
#include "platform/linux/PngFile.hpp"

namespace tarvo::platform::linux_impl {
namespace {

bool encodable(const ui::Image& image) {
    // Rows are packed without padding, four bytes a pixel: a 2 by 3 picture needs exactly 24
    // bytes. The cast comes first so that the product is computed in size_t and not in int.
    return !image.empty() &&
           image.rgba.size() == static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4;
}

// Files through libjpeg and libpng, which GTK loads in any case; drawing through OpenCV's image
// processing in the imaging module, loaded on the first drawing.
class LinuxImageCodec final : public ImageCodec {
  public:
    std::string encodeJpeg(const ui::Image& image, double quality) const override {
        if (!encodable(image) || image.pixelWidth > kMaxJpegSide || image.pixelHeight > kMaxJpegSide) {
            return {};
        }
        try {
            // Clamped before scaling, so 0.85 gives 85 and 1.7 gives 100.
            return encodeJpegFile(image,
                                  static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0)));
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    std::string encodePng(const ui::Image& image) const override {
        if (!encodable(image)) return {};
        try {
            return encodePngFile(image);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    ui::Image draw(const ui::Image& image, ui::Size size, double scale) const override {
        const double widthPixels = std::round(size.width * scale);
        const double heightPixels = std::round(size.height * scale);
        // Written as a negated "at least 1" so that NaN is refused too. The checks stay in double,
        // where the product cannot overflow as an int would, and they precede the casts: 10.2
        // points at scale 2 round to 20 pixels.
        if (!encodable(image) || !(widthPixels >= 1.0 && heightPixels >= 1.0) ||
            widthPixels > INT_MAX || heightPixels > INT_MAX ||
            widthPixels * heightPixels >
                static_cast<double>(installedImageLimits().maxPixels)) {
            return {};
        }
        const int width = static_cast<int>(widthPixels);
        const int height = static_cast<int>(heightPixels);
        // Fetched only after the checks, so a refused request does not load the module.
        const ImagingModule* module = imagingModule();
        if (!module) return {};
        try {
            ui::Image drawn{width, height, scale, {}};
            drawn.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            if (!module->scale(image.rgba.data(), image.pixelWidth, image.pixelHeight,
                               drawn.rgba.data(), width, height)) {
                return {};
            }
            return drawn;
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    std::optional<foundation::Failure> cannotDraw() const override {
        // Asking this loads the module if nothing has yet. The outcome is kept for the process, so
        // a failed load is not tried again.
        return imagingModuleFailure();
    }

  protected:
    std::optional<ui::Image> decodeWithin(std::string_view bytes,
                                          const ImageHeader& header) const override {
        const ImageLimits limits = installedImageLimits();
        // Every format other than PNG goes to the JPEG reader.
        return header.format == ImageFormat::png ? decodePngFile(bytes, limits)
                                                 : decodeJpegFile(bytes, limits);
    }
};

}  // namespace
}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform {

std::shared_ptr<ImageCodec> makePlatformImageCodec() {
    return std::make_shared<linux_impl::LinuxImageCodec>();
}

}  // namespace tarvo::platform

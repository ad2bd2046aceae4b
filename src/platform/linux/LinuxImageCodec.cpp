#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "platform/ImageCodec.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/linux/JpegFile.hpp"
#include "platform/linux/PngFile.hpp"

namespace tarvo::platform::linux_impl {
namespace {

cv::Mat rgbaMat(const ui::Image& image) {
    return cv::Mat(image.pixelHeight, image.pixelWidth, CV_8UC4,
                   const_cast<std::uint8_t*>(image.rgba.data()));
}

ui::Image imageOf(const cv::Mat& rgba, double scale) {
    ui::Image image{rgba.cols, rgba.rows, scale, {}};
    cv::Mat packed = rgba.isContinuous() ? rgba : rgba.clone();
    image.rgba.assign(packed.data, packed.data + packed.total() * 4);
    return image;
}

bool usable(const ui::Image& image) {
    return !image.empty() &&
           image.rgba.size() == static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4;
}

// Files through libjpeg and libpng, which GTK loads in any case; drawing through OpenCV's image
// processing.
class LinuxImageCodec final : public ImageCodec {
  public:
    std::string encodeJpeg(const ui::Image& image, double quality) const override {
        if (!usable(image) || image.pixelWidth > kMaxJpegSide || image.pixelHeight > kMaxJpegSide) {
            return {};
        }
        try {
            return encodeJpegFile(image,
                                  static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0)));
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    std::string encodePng(const ui::Image& image) const override {
        if (!usable(image)) return {};
        try {
            return encodePngFile(image);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    ui::Image draw(const ui::Image& image, ui::Size size, double scale) const override {
        const double widthPixels = std::round(size.width * scale);
        const double heightPixels = std::round(size.height * scale);
        if (!usable(image) || !(widthPixels >= 1.0 && heightPixels >= 1.0) ||
            widthPixels > INT_MAX || heightPixels > INT_MAX ||
            widthPixels * heightPixels >
                static_cast<double>(installedImageLimits().maxPixels)) {
            return {};
        }
        const int width = static_cast<int>(widthPixels);
        const int height = static_cast<int>(heightPixels);
        try {
            cv::Mat out;
            const bool shrinking = width < image.pixelWidth && height < image.pixelHeight;
            cv::Mat source = rgbaMat(image);
            // A large shrink is first halved while the picture stays at least four times the
            // target: averaging 2x2 blocks is OpenCV's fast path and box averages compose, so the
            // picture comes out all but the same at a fraction of the cost.
            while (shrinking && source.cols % 2 == 0 && source.rows % 2 == 0 &&
                   source.cols >= 4 * width && source.rows >= 4 * height) {
                cv::Mat half;
                cv::resize(source, half, cv::Size(source.cols / 2, source.rows / 2), 0, 0,
                           cv::INTER_AREA);
                source = half;
            }
            cv::resize(source, out, cv::Size(width, height), 0, 0,
                       shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
            return imageOf(out, scale);
        } catch (const cv::Exception&) {
            return {};
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

  protected:
    std::optional<ui::Image> decodeWithin(std::string_view bytes,
                                          const ImageHeader& header) const override {
        const ImageLimits limits = installedImageLimits();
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

/*
 * Decodes PNG and JPEG bytes into RGBA pictures of 8 bits a channel, encodes such pictures to
 * either format and redraws them at another size. Pixels cross between ui::Image and cv::Mat in
 * two ways: rgbaMat lends the image's own buffer without copying, while imageOf copies a matrix
 * into a new image. Colour order is swapped next to each codec call, because OpenCV's codecs work
 * in BGR order. Input that fails the checks gives an empty result, and no state is kept between
 * calls.
 */
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ImageCodec.hpp"

namespace tarvo::platform::linux_impl {
namespace {

bool isPng(std::string_view b) {
    return b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && b.substr(0, 3) == "\xff\xd8\xff";
}

// The matrix borrows the pixels, so it must not outlive the image. The const_cast only satisfies
// the constructor: a matrix made from a caller's const image may be read but not written.
cv::Mat rgbaMat(const ui::Image& image) {
    return cv::Mat(image.pixelHeight, image.pixelWidth, CV_8UC4,
                   const_cast<std::uint8_t*>(image.rgba.data()));
}

ui::Image imageOf(const cv::Mat& rgba, double scale) {
    ui::Image image{rgba.cols, rgba.rows, scale, {}};
    // A matrix can have gaps between its rows; cloning packs them so that one range copy is right.
    // The factor 4 requires four 8-bit channels.
    cv::Mat packed = rgba.isContinuous() ? rgba : rgba.clone();
    image.rgba.assign(packed.data, packed.data + packed.total() * 4);
    return image;
}

std::string encoded(const char* extension, const cv::Mat& mat, const std::vector<int>& params) {
    std::vector<std::uint8_t> bytes;
    if (!cv::imencode(extension, mat, bytes, params)) return {};
    return std::string(bytes.begin(), bytes.end());
}

// Guards rgbaMat, whose matrix trusts the stated dimensions: a 2x3 picture must hold exactly 24
// bytes. The cast comes first so that the product is not computed in int.
bool usable(const ui::Image& image) {
    return !image.empty() &&
           image.rgba.size() == static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4;
}

// PNG and JPEG files through OpenCV. OpenCV reads other formats too; only these two are taken.
class OpenCvImageCodec final : public ImageCodec {
  public:
    std::optional<ui::Image> decode(std::string_view bytes) const override {
        if (!isPng(bytes) && !isJpeg(bytes)) return std::nullopt;
        try {
            const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8UC1,
                              const_cast<char*>(bytes.data()));
            // Unchanged keeps alpha and 16-bit depth, which are handled below; it also means that
            // EXIF orientation is not applied.
            cv::Mat mat = cv::imdecode(raw, cv::IMREAD_UNCHANGED);
            if (mat.empty()) return std::nullopt;
            // 65535 / 257 is 255, so the full 16-bit range maps onto the full 8-bit one.
            if (mat.depth() == CV_16U) mat.convertTo(mat, CV_8U, 1.0 / 257.0);
            if (mat.depth() != CV_8U) return std::nullopt;
            int conversion = 0;
            switch (mat.channels()) {
                case 1:
                    conversion = cv::COLOR_GRAY2RGBA;
                    break;
                case 3:
                    conversion = cv::COLOR_BGR2RGBA;
                    break;
                case 4:
                    conversion = cv::COLOR_BGRA2RGBA;
                    break;
                default:
                    return std::nullopt;
            }
            // Converted straight into the image's own pixels: no second bitmap to fill and copy.
            ui::Image image{mat.cols, mat.rows, 1.0, {}};
            // Sized before the matrix is made, as resizing later could move the buffer. With size
            // and type already matching, cvtColor writes in place instead of allocating its own
            // output.
            image.rgba.resize(static_cast<std::size_t>(mat.cols) * mat.rows * 4);
            cv::Mat rgba = rgbaMat(image);
            cv::cvtColor(mat, rgba, conversion);
            return image;
        } catch (const cv::Exception&) {
            return std::nullopt;  // a damaged file is not an image
        }
    }

    std::string encodeJpeg(const ui::Image& image, double quality) const override {
        if (!usable(image)) return {};
        cv::Mat bgr;
        // JPEG has no alpha: the channel is dropped, not blended, so transparent pixels show their
        // stored colour.
        cv::cvtColor(rgbaMat(image), bgr, cv::COLOR_RGBA2BGR);
        const int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0));
        return encoded(".jpg", bgr, {cv::IMWRITE_JPEG_QUALITY, q});
    }

    std::string encodePng(const ui::Image& image) const override {
        if (!usable(image)) return {};
        cv::Mat bgra;
        cv::cvtColor(rgbaMat(image), bgra, cv::COLOR_RGBA2BGRA);
        return encoded(".png", bgra, {});
    }

    ui::Image draw(const ui::Image& image, ui::Size size, double scale) const override {
        // A size of 100x50 at scale 2 gives 200x100 pixels; the source image's own scale plays no
        // part.
        const int width = static_cast<int>(std::lround(size.width * scale));
        const int height = static_cast<int>(std::lround(size.height * scale));
        if (!usable(image) || width <= 0 || height <= 0) return {};
        cv::Mat out;
        // Both sides must shrink: 400x300 to 200x400 counts as enlarging and is interpolated
        // linearly.
        const bool shrinking = width < image.pixelWidth && height < image.pixelHeight;
        cv::Mat source = rgbaMat(image);
        // A large shrink is first halved while the picture stays at least four times the target:
        // averaging 2x2 blocks is OpenCV's fast path and box averages compose, so the picture
        // comes out all but the same at a fraction of the cost.
        while (shrinking && source.cols % 2 == 0 && source.rows % 2 == 0 &&
               source.cols >= 4 * width && source.rows >= 4 * height) {
            cv::Mat half;
            cv::resize(source, half, cv::Size(source.cols / 2, source.rows / 2), 0, 0,
                       cv::INTER_AREA);
            // Only the matrix header is reassigned, so the caller's pixels stay untouched. From
            // 4000x3000 to 500x375 the loop passes 2000x1500 and stops at 1000x750, leaving the
            // last halving to the final resize.
            source = half;
        }
        cv::resize(source, out, cv::Size(width, height), 0, 0,
                   shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
        return imageOf(out, scale);
    }
};

}  // namespace
}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform {

std::shared_ptr<ImageCodec> makePlatformImageCodec() {
    return std::make_shared<linux_impl::OpenCvImageCodec>();
}

}  // namespace tarvo::platform

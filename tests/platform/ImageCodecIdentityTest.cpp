// The platform codec reads and writes image files exactly as OpenCV's codec tree did before the
// library stopped linking it: the same pixels out of every file a person or a backend sends, and
// the same bytes of every JPEG and PNG the library writes (a picker's answer to a page, the ID
// card's photo). OpenCV's imgcodecs is linked into this test alone, as the reference.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>  // after <cstdio>, which it needs

#include "platform/ImageCodec.hpp"
#include "platform/JpegWriter.hpp"
#include "toolscreens/ImageScaling.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::platform {
namespace {

// A photo-like picture: smooth gradients with some texture, so JPEG has work to do; `alpha`
// gives a translucent band.
ui::Image photo(int width, int height, bool alpha = false) {
    ui::Image out{width, height, 1.0, {}};
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>((x * 255) / width);
            p[1] = static_cast<std::uint8_t>((y * 255) / height);
            p[2] = static_cast<std::uint8_t>(((x ^ y) & 0x3F) + 96);
            p[3] = alpha && y > height / 2 ? static_cast<std::uint8_t>(x % 256) : 255;
        }
    }
    return out;
}

cv::Mat matOf(const ui::Image& image) {
    return cv::Mat(image.pixelHeight, image.pixelWidth, CV_8UC4,
                   const_cast<std::uint8_t*>(image.rgba.data()));
}

std::string bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// What the library's OpenCV codec wrote and read.
std::string referenceJpeg(const ui::Image& image, int quality) {
    cv::Mat bgr;
    cv::cvtColor(matOf(image), bgr, cv::COLOR_RGBA2BGR);
    std::vector<std::uint8_t> out;
    cv::imencode(".jpg", bgr, out, {cv::IMWRITE_JPEG_QUALITY, quality});
    return bytesOf(out);
}

std::string referencePng(const ui::Image& image) {
    cv::Mat bgra;
    cv::cvtColor(matOf(image), bgra, cv::COLOR_RGBA2BGRA);
    std::vector<std::uint8_t> out;
    cv::imencode(".png", bgra, out);
    return bytesOf(out);
}

std::optional<ui::Image> referenceDecode(const std::string& bytes) {
    const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
    cv::Mat mat = cv::imdecode(raw, cv::IMREAD_UNCHANGED);
    if (mat.empty()) return std::nullopt;
    if (mat.depth() == CV_16U) mat.convertTo(mat, CV_8U, 1.0 / 257.0);
    const int conversion = mat.channels() == 1   ? cv::COLOR_GRAY2RGBA
                           : mat.channels() == 3 ? cv::COLOR_BGR2RGBA
                                                 : cv::COLOR_BGRA2RGBA;
    cv::Mat rgba;
    cv::cvtColor(mat, rgba, conversion);
    ui::Image image{rgba.cols, rgba.rows, 1.0, {}};
    image.rgba.assign(rgba.data, rgba.data + rgba.total() * 4);
    return image;
}

// A CMYK JPEG (as print software writes them): OpenCV cannot write one, libjpeg can.
std::string cmykJpeg(const ui::Image& picture) {
    return writtenJpeg(picture, {.components = 4, .colorSpace = JCS_CMYK},
                       [](const std::uint8_t* rgba, JSAMPLE* out) {
                           for (int c = 0; c < 4; ++c) out[c] = static_cast<JSAMPLE>(rgba[c] ^ 0x5A);
                       });
}

// Files of the kinds pages, backends and cameras send, written by OpenCV's own encoders.
std::vector<std::pair<std::string, std::string>> sampleFiles() {
    const ui::Image picture = photo(301, 203, true);
    cv::Mat bgr, bgra, grey, bgr16;
    cv::cvtColor(matOf(picture), bgr, cv::COLOR_RGBA2BGR);
    cv::cvtColor(matOf(picture), bgra, cv::COLOR_RGBA2BGRA);
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    bgr.convertTo(bgr16, CV_16U, 257.0 / 3.0, 11.0);
    std::vector<std::pair<std::string, std::string>> files;
    const auto add = [&](const std::string& name, const char* extension, const cv::Mat& mat,
                         const std::vector<int>& params) {
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(cv::imencode(extension, mat, out, params)) << name;
        files.emplace_back(name, bytesOf(out));
    };
    add("baseline JPEG", ".jpg", bgr, {cv::IMWRITE_JPEG_QUALITY, 92});
    add("progressive JPEG", ".jpg", bgr, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    add("grey JPEG", ".jpg", grey, {});
    add("JPEG with restart markers", ".jpg", bgr, {cv::IMWRITE_JPEG_RST_INTERVAL, 3});
    add("RGBA PNG", ".png", bgra, {});
    add("RGB PNG", ".png", bgr, {cv::IMWRITE_PNG_COMPRESSION, 9});
    add("grey PNG", ".png", grey, {});
    add("bilevel PNG", ".png", grey > 128, {cv::IMWRITE_PNG_BILEVEL, 1});
    add("16-bit PNG", ".png", bgr16, {});
    files.emplace_back("CMYK JPEG", cmykJpeg(picture));
    return files;
}

TEST(ImageCodecIdentity, ReadsEveryKindOfFileToTheSamePixels) {
    const auto codec = makePlatformImageCodec();
    for (const auto& [name, bytes] : sampleFiles()) {
        const auto ours = codec->decode(bytes);
        const auto reference = referenceDecode(bytes);
        ASSERT_TRUE(ours && reference) << name;
        EXPECT_EQ(ours->pixelWidth, reference->pixelWidth) << name;
        EXPECT_EQ(ours->pixelHeight, reference->pixelHeight) << name;
        EXPECT_DOUBLE_EQ(ours->scale, 1.0) << name;
        EXPECT_TRUE(ours->rgba == reference->rgba) << name;
    }
}

TEST(ImageCodecIdentity, WritesTheSameJpegAndPngBytes) {
    const auto codec = makePlatformImageCodec();
    for (const ui::Image& picture : {photo(640, 480), photo(333, 777, true), photo(1, 1)}) {
        for (const double quality : {1.0, 0.92, 0.5, 0.0}) {
            EXPECT_TRUE(codec->encodeJpeg(picture, quality) ==
                        referenceJpeg(picture, static_cast<int>(quality * 100)))
                << picture.pixelWidth << "x" << picture.pixelHeight << " at " << quality;
        }
        EXPECT_TRUE(codec->encodePng(picture) == referencePng(picture))
            << picture.pixelWidth << "x" << picture.pixelHeight;
    }
}

// What a picker answers a page for an ordinary photo: picked, scaled to 20 points at 10 pixels
// a point and encoded at the best quality; the same text as the OpenCV codec made.
TEST(ImageCodecIdentity, APickedPhotoIsAnsweredWithTheSameText) {
    const auto codec = makePlatformImageCodec();
    for (const ui::Image& picture : {photo(1600, 1200), photo(900, 1600), photo(4000, 3000)}) {
        const std::string photoFile = referenceJpeg(picture, 92);
        const auto picked = codec->decode(photoFile);
        ASSERT_TRUE(picked);
        const ui::Image scaled = toolscreens::resizer(*picked, 20.0, *codec);
        ASSERT_EQ(scaled.pixelHeight, 200);
        const auto answer = toolscreens::jpegBase64(scaled, *codec);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(*answer == viewframe::encodeBase64(referenceJpeg(scaled, 100)))
            << picture.pixelWidth << "x" << picture.pixelHeight;
    }
}

}  // namespace
}  // namespace tarvo::platform

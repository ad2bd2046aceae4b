/*
 * Checks how NativeImage turns base64 text into a picture and what it does when it cannot. The
 * fixture generates a small picture, encodes it with the platform codec and a local base64
 * encoder, and so knows the expected pixels without a file. The captured log shows that neither
 * outcome writes a line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Failure.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "viewframe/imagenative/NativeImage.hpp"

namespace tarvo::viewframe {
namespace {

using platform::ui::Image;

// Packs three bytes into 24 bits and cuts them into four digits of six bits. A short last group is
// filled with zero bits, and its n bytes give n + 1 digits before the padding: "M" (0x4D) becomes
// digits 19 and 16, so "TQ==".
std::string base64Of(std::string_view bytes) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 3; ++k) {
            // Without the cast a byte above 127 could be negative and its sign bits would
            // overwrite the group.
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out.push_back(k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=');
        }
    }
    return out;
}

// The failure getImage ends with, or "no failure".
std::string failureOf(const NativeImage& images, const std::string& text) {
    try {
        images.getImage(text);
    } catch (const foundation::Failure& failure) {
        return failure.text();
    }
    return "no failure";
}

// The members are initialised in this order and depend on it: images and base64 use the codec, and
// base64 also needs the picture.
struct NativeImageTest : ::testing::Test {
    const std::shared_ptr<platform::ImageCodec> codec = platform::makePlatformImageCodec();
    const NativeImage images{*codec};
    // A generated picture of two colours, as a PNG file in base64.
    const Image picture = [] {
        Image image = Image::filled(6, 4, 200, 30, 60, 255);
        // The first 12 of the 24 pixels, two rows of six, get blue 250; the others keep 60.
        for (std::size_t i = 0; i < 12 * 4; i += 4) image.rgba[i + 2] = 250;
        return image;
    }();
    const std::string base64 = base64Of(codec->encodePng(picture));
};

TEST_F(NativeImageTest, APngWithOrWithoutItsDataUrlPrefixGivesThePicture) {
    platform::headless::ScopedLogCapture log;
    // The prefix may stand in front, be followed by a line break, or occur inside and after the
    // base64; each form must give the same pixels.
    for (const std::string& text :
         {base64, "data:image/png;base64," + base64, "data:image/png;base64,\n" + base64,
          base64.substr(0, 8) + "data:image/png;base64," + base64.substr(8) +
              "data:image/png;base64,"}) {
        const Image image = images.getImage(text);
        EXPECT_EQ(image.pixelWidth, 6);
        EXPECT_EQ(image.pixelHeight, 4);
        EXPECT_EQ(image.rgba, picture.rgba);
    }
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(NativeImageTest, NoImageIsANullValueFailureWithoutLines) {
    platform::headless::ScopedLogCapture log;
    // In turn: no text, no base64, a prefix of another image type, a PNG cut in half, and a prefix
    // with nothing behind it.
    for (const std::string& text :
         {std::string(), std::string("!!!"), "data:image/jpeg;base64," + base64,
          base64.substr(0, base64.size() / 2), std::string("data:image/png;base64,")}) {
        EXPECT_EQ(failureOf(images, text), "NullPointerException") << text;
    }
    EXPECT_TRUE(log->lines().empty());
    // The same lack of an image that getImage reports by throwing is an empty optional here.
    EXPECT_EQ(images.toNativeImage(""), std::nullopt);
}

}  // namespace
}  // namespace tarvo::viewframe

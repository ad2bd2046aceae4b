// Pictures from outside are held to the image limits from their header, before any pixel is
// decoded; and no codec call throws or makes a bitmap past the limits, whatever it is handed.
#include <gtest/gtest.h>

#include <zlib.h>

// jpeglib.h takes FILE and size_t from what comes before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/ImageCodec.hpp"
#include "platform/ImageHeader.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/JpegWriter.hpp"
#include "platform/linux/JpegFile.hpp"

namespace tarvo::platform {
namespace {

// Installs `limits` for one test and puts the defaults back.
struct ScopedImageLimits {
    explicit ScopedImageLimits(ImageLimits limits) { installImageLimits(limits); }
    ~ScopedImageLimits() { installImageLimits({}); }
};

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

// The codec's own small file with its header rewritten to declare `width` x `height`: a JPEG's
// frame header, or a PNG's IHDR with its checksum made good again, so that only the size is
// wrong. The JPEG is some 600 bytes, the PNG some 100.
std::string declaring(const std::string& file, std::uint32_t width, std::uint32_t height) {
    std::string out = file;
    if (out.starts_with("\x89PNG")) {
        putBigEndian(out, 16, width, 4);
        putBigEndian(out, 20, height, 4);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + 12), 17);
        putBigEndian(out, 29, static_cast<std::uint32_t>(crc), 4);
        return out;
    }
    std::size_t frame = out.find("\xff\xc0");
    if (frame == std::string::npos) frame = out.find("\xff\xc2");  // progressive
    putBigEndian(out, frame + 5, height, 2);
    putBigEndian(out, frame + 7, width, 2);
    return out;
}

// A picture of noise, so that every scan of its JPEG has data and stuffed 0xFF bytes.
ui::Image noise(int width, int height) {
    ui::Image image = ui::Image::filled(width, height, 0, 0, 0);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            state = state * 1103515245u + 12345u;
            image.rgba[i + c] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return image;
}

// `image` as libjpeg writes a progressive JPEG with its standard script: ten scans.
std::string progressiveJpeg(const ui::Image& image) {
    return writtenJpeg(image, {.progressive = true}, [](const std::uint8_t* rgba, JSAMPLE* out) {
        for (int c = 0; c < 3; ++c) out[c] = rgba[c];
    });
}

// `file` with its last scan repeated until it holds `scans`: a few bytes a scan, and each one
// a pass over the whole picture for a decoder.
std::string withScans(const std::string& file, std::uint32_t scans) {
    const std::size_t last = file.rfind("\xff\xda");
    const std::string scan = file.substr(last, file.size() - 2 - last);
    std::string out = file.substr(0, file.size() - 2);
    for (auto n = readImageHeader(file)->scans; n < scans; ++n) out += scan;
    return out + "\xff\xd9";
}

// A codec whose decoder only counts that it was reached.
struct CountingCodec final : ImageCodec {
    mutable int reached = 0;
    std::string encodeJpeg(const ui::Image&, double) const override { return {}; }
    std::string encodePng(const ui::Image&) const override { return {}; }
    ui::Image draw(const ui::Image&, ui::Size, double) const override { return {}; }

  protected:
    std::optional<ui::Image> decodeWithin(std::string_view, const ImageHeader&) const override {
        ++reached;
        return ui::Image{};
    }
};

TEST(ImageLimits, TheDefaultsPassPhonePhotosAndStopTheRest) {
    const ImageLimits defaults;
    EXPECT_EQ(defaults.maxPixels, 50'000'000u);
    EXPECT_EQ(defaults.maxSide, 16'384u);
    const struct {
        std::uint64_t width, height;
        bool allowed;
    } cases[] = {{8160, 6120, true},  {6120, 8160, true},   {16384, 3000, true},
                 {16385, 1, false},   {1, 16385, false},    {7071, 7071, true},
                 {7072, 7071, false}, {20000, 20000, false}, {0, 0, true},
                 {std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max(), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(defaults.allows(c.width, c.height), c.allowed) << c.width << "x" << c.height;
    }
    EXPECT_EQ(installedImageLimits().maxPixels, defaults.maxPixels);
}

TEST(ImageCodec, AFileDeclaringAHugePictureIsRefusedBeforeAnyPixelIsDecoded) {
    const auto codec = makePlatformImageCodec();
    const ui::Image small = ui::Image::filled(16, 16, 200, 100, 50);
    const std::string jpeg = codec->encodeJpeg(small, 0.9);
    const std::string png = codec->encodePng(small);
    const std::vector<std::string> huge{declaring(jpeg, 20000, 20000),
                                        declaring(png, 20000, 20000),
                                        declaring(png, 16385, 1), declaring(jpeg, 7072, 7072)};
    ASSERT_LT(huge[0].size(), 1000u);

    CountingCodec counting;
    for (const std::string& file : huge) {
        EXPECT_FALSE(counting.decode(file));
        EXPECT_FALSE(codec->decode(file));
    }
    EXPECT_EQ(counting.reached, 0);
    EXPECT_TRUE(counting.decode(declaring(jpeg, 7072, 7070)));
    EXPECT_EQ(counting.reached, 1);

    // The host's limits hold for files of any size: lowered, the small files go too.
    {
        ScopedImageLimits lowered({.maxPixels = 255, .maxSide = 16});
        EXPECT_FALSE(counting.decode(jpeg));
        EXPECT_FALSE(codec->decode(png));
        EXPECT_EQ(counting.reached, 1);
    }
    const auto decoded = codec->decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rgba, small.rgba);
}

TEST(ImageCodec, AJpegOfMoreScansThanTheLimitIsRefusedFromItsMarkersBeforeAnyIsDecoded) {
    const auto codec = makePlatformImageCodec();
    const std::string progressive = progressiveJpeg(noise(32, 16));
    ASSERT_NE(progressive.find(std::string("\xff\x00", 2)), std::string::npos);
    const std::string baseline = codec->encodeJpeg(noise(32, 16), 0.9);
    const std::string manyScans = withScans(progressive, 101);
    ASSERT_LT(manyScans.size(), 20'000u);
    EXPECT_EQ(ImageLimits{}.maxScans, 100u);

    const struct {
        const char* name;
        std::string bytes;
        std::uint32_t maxScans;
        std::uint32_t scans;
        ImageRefusal refusal;
    } cases[] = {
        {"libjpeg's progressive JPEG", progressive, 100, 10, ImageRefusal::none},
        {"a baseline JPEG", baseline, 100, 1, ImageRefusal::none},
        {"as many scans as the limit", withScans(progressive, 100), 100, 100, ImageRefusal::none},
        {"one scan past the limit", manyScans, 100, 101, ImageRefusal::tooManyScans},
        {"a host's lower limit", progressive, 9, 10, ImageRefusal::tooManyScans},
        {"a baseline JPEG under a limit of one", baseline, 1, 1, ImageRefusal::none},
        {"a PNG under a limit of one", codec->encodePng(noise(4, 4)), 1, 0, ImageRefusal::none},
        // The size is judged first.
        {"a huge progressive JPEG of many scans", declaring(manyScans, 20000, 20000), 100, 101,
         ImageRefusal::tooLarge},
    };
    CountingCodec counting;
    for (const auto& c : cases) {
        ScopedImageLimits limits({.maxScans = c.maxScans});
        const auto header = readImageHeader(c.bytes);
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->scans, c.scans) << c.name;
        EXPECT_EQ(refusalOf(*header, installedImageLimits()), c.refusal) << c.name;
        const int reached = counting.reached;
        EXPECT_EQ(counting.decode(c.bytes).has_value(), c.refusal == ImageRefusal::none) << c.name;
        EXPECT_EQ(counting.reached - reached, c.refusal == ImageRefusal::none ? 1 : 0) << c.name;
        EXPECT_EQ(codec->decode(c.bytes).has_value(), c.refusal == ImageRefusal::none) << c.name;
    }

    // libjpeg holds the file to the limit as well, counting the scans it meets itself.
    const ImageLimits eleven{.maxScans = 11};
    EXPECT_TRUE(linux_impl::decodeJpegFile(withScans(progressive, 11), eleven));
    EXPECT_FALSE(linux_impl::decodeJpegFile(withScans(progressive, 12), eleven));
    EXPECT_FALSE(linux_impl::decodeJpegFile(manyScans, {}));
}

TEST(ImageHeader, ReadsTheSizeWhereADecoderFindsIt) {
    const auto codec = makePlatformImageCodec();
    const std::string jpeg = codec->encodeJpeg(ui::Image::filled(40, 30, 9, 9, 9), 0.8);
    const std::string png = codec->encodePng(ui::Image::filled(5, 7, 9, 9, 9));
    const std::size_t frame = jpeg.find("\xff\xc0");
    // An application segment of 2,000 bytes and fill bytes before the frame header.
    const std::string exif = std::string("\xff\xe1\x07\xd2", 4) + std::string(2000, 'x');
    const std::string padded = jpeg.substr(0, 2) + exif + "\xff\xff" + jpeg.substr(2);
    std::string progressive = jpeg;
    progressive[frame + 1] = '\xc2';
    const std::string scanFirst =
        jpeg.substr(0, 2) + std::string("\xff\xda\x00\x02", 4) + jpeg.substr(2);

    // The progressive frame header stands over a baseline scan: no decoder takes it.
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
        bool decodes = false;
    } cases[] = {
        {"JPEG", jpeg, std::pair{40u, 30u}, true},
        {"JPEG with a segment and fill bytes", padded, std::pair{40u, 30u}, true},
        {"progressive JPEG", progressive, std::pair{40u, 30u}},
        {"PNG", png, std::pair{5u, 7u}, true},
        {"JPEG cut inside its frame header", jpeg.substr(0, frame + 6), std::nullopt},
        {"JPEG whose scan comes first", scanFirst, std::nullopt},
        {"PNG cut inside IHDR", png.substr(0, 20), std::nullopt},
        {"signature alone", "\x89PNG\r\n\x1a\n", std::nullopt},
        {"no image", "GIF89a and more", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto header = readImageHeader(c.bytes);
        ASSERT_EQ(header.has_value(), c.size.has_value()) << c.name;
        if (!header) continue;
        EXPECT_EQ(header->width, c.size->first) << c.name;
        EXPECT_EQ(header->height, c.size->second) << c.name;
        EXPECT_EQ(header->format, c.name[0] == 'P' ? ImageFormat::png : ImageFormat::jpeg);
        EXPECT_EQ(codec->decode(c.bytes).has_value(), c.decodes) << c.name;
    }
}

TEST(ImageCodec, NoCallThrowsOrMakesABitmapPastTheLimits) {
    const auto codec = makePlatformImageCodec();
    const ui::Image photo = ui::Image::filled(40, 30, 1, 2, 3);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const ui::Size size : {ui::Size{1e6, 1e6}, ui::Size{1e300, 20}, ui::Size{inf, 20},
                                ui::Size{nan, 20}, ui::Size{20, -5}}) {
        EXPECT_TRUE(codec->draw(photo, size, 1.0).empty()) << size.width << "x" << size.height;
    }
    {
        ScopedImageLimits limits({.maxPixels = 10'000, .maxSide = 100});
        EXPECT_TRUE(codec->draw(photo, {101, 100}, 1.0).empty());
        EXPECT_EQ(codec->draw(photo, {10, 10}, 10.0).pixelWidth, 100);
    }

    // JPEG stops at 65,500 pixels a side.
    EXPECT_TRUE(codec->encodeJpeg(ui::Image::filled(65501, 1, 0, 0, 0), 1.0).empty());
    EXPECT_FALSE(codec->encodeJpeg(ui::Image::filled(65500, 1, 0, 0, 0), 1.0).empty());
    ui::Image lying = photo;
    lying.pixelWidth = 400;  // fewer pixels than it says
    EXPECT_TRUE(codec->encodeJpeg(lying, 1.0).empty());
    EXPECT_TRUE(codec->encodePng(lying).empty());
    EXPECT_TRUE(codec->draw(lying, {10, 10}, 1.0).empty());

    // A file whose data is damaged after a sound header.
    std::string damaged = codec->encodeJpeg(photo, 0.9);
    for (std::size_t i = damaged.find("\xff\xda") + 20; i + 2 < damaged.size(); i += 7) {
        damaged[i] = '\xff';
    }
    EXPECT_NO_THROW(codec->decode(damaged));
    std::string png = codec->encodePng(photo);
    png[png.size() / 2] ^= 0x55;
    EXPECT_FALSE(codec->decode(png));
}

}  // namespace
}  // namespace tarvo::platform

#include <gtest/gtest.h>

#include <vector>

#include "platform/CodeReader.hpp"
#include "platform/CodeFrames.hpp"

namespace tarvo::platform {
namespace {

using ZXing::BarcodeFormat;

struct Drawn {
    BarcodeFormat format;
    std::string written;
    CodeType type;
    std::string text;
};

// Every type the reader reports, and how the neighbours of a type come out.
TEST(CodeDecoderTest, ReadsEachTypeFromACameraSizedFrame) {
    const std::vector<Drawn> cases = {
        {BarcodeFormat::QRCode, "abc", CodeType::qr, "abc"},
        {BarcodeFormat::EAN13, "4006381333931", CodeType::ean13, "4006381333931"},
        // A UPC-A is an EAN-13 with a leading 0.
        {BarcodeFormat::UPCA, "036000291452", CodeType::ean13, "0036000291452"},
        {BarcodeFormat::EAN8, "96385074", CodeType::ean8, "96385074"},
        {BarcodeFormat::UPCE, "01234565", CodeType::upce, "01234565"},
        {BarcodeFormat::Code128, "Tarvo-128", CodeType::code128, "Tarvo-128"},
        {BarcodeFormat::Code93, "TARVO93", CodeType::code93, "TARVO93"},
        {BarcodeFormat::Code39, "TARVO39", CodeType::code39, "TARVO39"},
        // "TARVO" sums to 29+10+27+31+24 = 121 = 2 * 43 + 35: check character Z.
        {BarcodeFormat::Code39, "TARVOZ", CodeType::code39Mod43, "TARVOZ"},
        {BarcodeFormat::ITF, "10012345000017", CodeType::itf14, "10012345000017"},
        {BarcodeFormat::ITF, "123456", CodeType::interleaved2of5, "123456"},
        {BarcodeFormat::PDF417, "pdf 417 text", CodeType::pdf417, "pdf 417 text"},
        {BarcodeFormat::DataMatrix, "matrix", CodeType::dataMatrix, "matrix"},
        {BarcodeFormat::Aztec, "aztec", CodeType::aztec, "aztec"},
    };
    const auto decoder = makePlatformCodeDecoder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const auto frame = testing::codeFrame(c.format, c.written);
        const auto found = decoder->decode(frame, allCodeTypes);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(codeTypeName(found[0].type), codeTypeName(c.type));
        EXPECT_EQ(found[0].text, c.text);
        EXPECT_EQ(found[0].frameSize, (ui::Size{1280, 720}));
        // The corners lie around the frame's centre, where the code is drawn.
        const auto bounds = found[0].bounds();
        EXPECT_LT(bounds.minX(), 640);
        EXPECT_GT(bounds.maxX(), 640);
        EXPECT_GT(bounds.width(), 100);
    }
}

TEST(CodeDecoderTest, ReportsOnlyTheTypesAskedFor) {
    const auto decoder = makePlatformCodeDecoder();
    // Codabar is never among them.
    EXPECT_TRUE(decoder->decode(testing::codeFrame(BarcodeFormat::Codabar, "A123456B"),
                                allCodeTypes).empty());
    const auto qr = testing::codeFrame(BarcodeFormat::QRCode, "abc");
    const CodeType linear[] = {CodeType::ean13, CodeType::code128};
    EXPECT_TRUE(decoder->decode(qr, linear).empty());
    EXPECT_TRUE(decoder->decode(qr, {}).empty());
    // Without its mod-43 type a checked Code 39 is a plain one; without plain Code 39 an
    // unchecked one is not reported.
    const CodeType plain39[] = {CodeType::code39};
    const auto checked = decoder->decode(testing::codeFrame(BarcodeFormat::Code39, "TARVOZ"), plain39);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].type, CodeType::code39);
    const CodeType mod43[] = {CodeType::code39Mod43};
    EXPECT_TRUE(decoder->decode(testing::codeFrame(BarcodeFormat::Code39, "TARVO39"), mod43).empty());
    // A 14-digit ITF is an interleaved 2 of 5 when ITF-14 is not asked for.
    const CodeType i2of5[] = {CodeType::interleaved2of5};
    const auto itf = decoder->decode(testing::codeFrame(BarcodeFormat::ITF, "10012345000017"), i2of5);
    ASSERT_EQ(itf.size(), 1u);
    EXPECT_EQ(itf[0].type, CodeType::interleaved2of5);
}

TEST(CodeDecoderTest, AFrameWithoutACodeOrWithoutPixelsGivesNothing) {
    const auto decoder = makePlatformCodeDecoder();
    EXPECT_TRUE(decoder->decode(ui::Image::filled(1280, 720, 128, 128, 128), allCodeTypes).empty());
    EXPECT_TRUE(decoder->decode(ui::Image{}, allCodeTypes).empty());
    ui::Image short_{1280, 720, 1.0, std::vector<std::uint8_t>(16)};
    EXPECT_TRUE(decoder->decode(short_, allCodeTypes).empty());
}

}  // namespace
}  // namespace tarvo::platform

// Code reading on 1280x720 grey frames, all 13 types on: one holding a QR code, one an EAN-13,
// one no code. The floor is ZXing-cpp called directly on the frame's luminance with the same
// formats (what any reader built on it pays); ours adds the RGBA view and the type mapping.
//   scripts/bench bench_codereader
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <map>

#include "platform/CodeFrames.hpp"
#include "platform/CodeReader.hpp"

namespace {

using tarvo::platform::allCodeTypes;
using tarvo::platform::ui::Image;

enum Content { qr, ean13, none };

const Image& frame(Content content) {
    static const std::map<Content, Image> frames = {
        {qr, tarvo::testing::codeFrame(ZXing::BarcodeFormat::QRCode, "https://tarvo.example/pay?id=1234567890")},
        {ean13, tarvo::testing::codeFrame(ZXing::BarcodeFormat::EAN13, "4006381333931")},
        {none, Image::filled(1280, 720, 128, 128, 128)},
    };
    return frames.at(content);
}

void BM_CodeDecoder(benchmark::State& state) {
    const auto content = static_cast<Content>(state.range(0));
    const auto decoder = tarvo::platform::makePlatformCodeDecoder();
    const auto& image = frame(content);
    if (decoder->decode(image, allCodeTypes).size() != (content == none ? 0u : 1u))
        state.SkipWithError("the frame does not read as drawn");
    for (auto _ : state) benchmark::DoNotOptimize(decoder->decode(image, allCodeTypes));
}
BENCHMARK(BM_CodeDecoder)->ArgName("qr_ean13_none")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The floor: ZXing on the luminance plane, the same formats as the 13 types ask for.
void BM_ZxingFloor(benchmark::State& state) {
    const auto& image = frame(static_cast<Content>(state.range(0)));
    std::vector<std::uint8_t> luminance(static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight);
    for (std::size_t i = 0; i < luminance.size(); ++i) luminance[i] = image.rgba[i * 4];
    const ZXing::ImageView view(luminance.data(), image.pixelWidth, image.pixelHeight,
                                ZXing::ImageFormat::Lum);
    using F = ZXing::BarcodeFormat;
    const auto hints = ZXing::DecodeHints().setFormats(
        F::UPCE | F::Code39 | F::Code93 | F::Code128 | F::EAN8 | F::EAN13 | F::Aztec | F::PDF417 |
        F::ITF | F::DataMatrix | F::QRCode);
    for (auto _ : state) benchmark::DoNotOptimize(ZXing::ReadBarcode(view, hints));
}
BENCHMARK(BM_ZxingFloor)->ArgName("qr_ean13_none")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

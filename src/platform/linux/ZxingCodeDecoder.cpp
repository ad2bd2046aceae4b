// Code reading with ZXing-cpp.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/CodeReader.hpp"

namespace tarvo::platform {
namespace {

bool wants(std::span<const CodeType> types, CodeType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The ZXing formats that can yield the types asked for. UPC-A is left out on purpose: ZXing
// then reads a UPC-A as the EAN-13 it also is, with a leading 0.
ZXing::BarcodeFormats formatsFor(std::span<const CodeType> types) {
    using ZXing::BarcodeFormat;
    ZXing::BarcodeFormats formats;
    for (auto type : types) {
        switch (type) {
            case CodeType::upce: formats |= BarcodeFormat::UPCE; break;
            case CodeType::code39:
            case CodeType::code39Mod43: formats |= BarcodeFormat::Code39; break;
            case CodeType::code93: formats |= BarcodeFormat::Code93; break;
            case CodeType::code128: formats |= BarcodeFormat::Code128; break;
            case CodeType::ean8: formats |= BarcodeFormat::EAN8; break;
            case CodeType::ean13: formats |= BarcodeFormat::EAN13; break;
            case CodeType::aztec: formats |= BarcodeFormat::Aztec; break;
            case CodeType::pdf417: formats |= BarcodeFormat::PDF417; break;
            case CodeType::itf14:
            case CodeType::interleaved2of5: formats |= BarcodeFormat::ITF; break;
            case CodeType::dataMatrix: formats |= BarcodeFormat::DataMatrix; break;
            case CodeType::qr: formats |= BarcodeFormat::QRCode; break;
        }
    }
    return formats;
}

// Whether the last character is the modulo-43 check character of the ones before it.
bool hasMod43Check(std::string_view text) {
    static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    if (text.size() < 2) return false;
    int sum = 0;
    for (char c : text.substr(0, text.size() - 1)) {
        const auto at = alphabet.find(c);
        if (at == std::string_view::npos) return false;
        sum += static_cast<int>(at);
    }
    return alphabet[static_cast<std::size_t>(sum % 43)] == text.back();
}

// Whether a 14-digit text ends in its GS1 check digit (weights 3 and 1 from the left).
bool isGtin14(std::string_view text) {
    if (text.size() != 14 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    int sum = 0;
    for (std::size_t i = 0; i < 13; ++i) sum += (text[i] - '0') * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10 == text[13] - '0';
}

// The type a ZXing result is reported as, or none when it is of no type asked for.
std::optional<CodeType> typeOf(ZXing::BarcodeFormat format, std::string_view text,
                               std::span<const CodeType> types) {
    using ZXing::BarcodeFormat;
    std::optional<CodeType> type;
    switch (format) {
        case BarcodeFormat::UPCE: type = CodeType::upce; break;
        case BarcodeFormat::Code39:
            if (wants(types, CodeType::code39Mod43) && hasMod43Check(text))
                return CodeType::code39Mod43;
            type = CodeType::code39;
            break;
        case BarcodeFormat::Code93: type = CodeType::code93; break;
        case BarcodeFormat::Code128: type = CodeType::code128; break;
        case BarcodeFormat::EAN8: type = CodeType::ean8; break;
        case BarcodeFormat::EAN13: type = CodeType::ean13; break;
        case BarcodeFormat::Aztec: type = CodeType::aztec; break;
        case BarcodeFormat::PDF417: type = CodeType::pdf417; break;
        case BarcodeFormat::ITF:
            if (wants(types, CodeType::itf14) && isGtin14(text)) return CodeType::itf14;
            type = CodeType::interleaved2of5;
            break;
        case BarcodeFormat::DataMatrix: type = CodeType::dataMatrix; break;
        case BarcodeFormat::QRCode: type = CodeType::qr; break;
        default: return std::nullopt;
    }
    if (!wants(types, *type)) return std::nullopt;
    return type;
}

class ZxingCodeDecoder final : public CodeDecoder {
  public:
    std::vector<CodeDetection> decode(const ui::Image& frame,
                                      std::span<const CodeType> types) const override {
        std::vector<CodeDetection> found;
        const auto formats = formatsFor(types);
        if (frame.empty() || formats.empty() ||
            frame.rgba.size() < static_cast<std::size_t>(frame.pixelWidth) * frame.pixelHeight * 4)
            return found;
        const ZXing::ImageView view(frame.rgba.data(), frame.pixelWidth, frame.pixelHeight,
                                    ZXing::ImageFormat::RGBX);
        const auto hints = ZXing::DecodeHints().setFormats(formats);
        // One code per frame: the scanner looks at the first only, and ZXing 1.4's merging
        // of several linear results aborts the process on an assertion.
        for (const auto& result : {ZXing::ReadBarcode(view, hints)}) {
            if (!result.isValid()) continue;
            std::string text = result.text();
            const auto type = typeOf(result.format(), text, types);
            if (!type) continue;
            CodeDetection detection;
            detection.type = *type;
            detection.text = std::move(text);
            const auto& position = result.position();
            for (std::size_t i = 0; i < 4; ++i)
                detection.corners[i] = {static_cast<double>(position[i].x),
                                        static_cast<double>(position[i].y)};
            detection.frameSize = {static_cast<double>(frame.pixelWidth),
                                   static_cast<double>(frame.pixelHeight)};
            found.push_back(std::move(detection));
        }
        return found;
    }
};

}  // namespace

std::shared_ptr<const CodeDecoder> makePlatformCodeDecoder() {
    static const auto decoder = std::make_shared<const ZxingCodeDecoder>();
    return decoder;
}

}  // namespace tarvo::platform

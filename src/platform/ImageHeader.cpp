#include "platform/ImageHeader.hpp"

namespace tarvo::platform {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The signature, then IHDR first: length 13, type, width, height.
std::optional<ImageHeader> pngHeader(std::string_view bytes) {
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return ImageHeader{ImageFormat::png, bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// A start-of-frame marker: every 0xC0-0xCF but the Huffman table (C4), the reserved JPG (C8) and
// the arithmetic conditioning (CC) markers.
bool isFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers after SOI as a JPEG decoder does: bytes before a marker's 0xFF are skipped,
// as are fill bytes; a 0xFF followed by 0 is a byte of a scan's data, and markers without a length
// (RSTn, TEM) stand alone. The walk goes on past the frame header, through every scan's data, to
// count the scans up to the end of the image; a file cut short or damaged after its frame header
// keeps what was read, for the decoder to judge.
std::optional<ImageHeader> jpegHeader(std::string_view bytes) {
    std::optional<ImageHeader> header;
    std::size_t at = 2;
    while (true) {
        at = bytes.find('\xff', at);
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) ++at;
        if (at >= bytes.size()) return header;
        const auto marker = static_cast<unsigned char>(bytes[at++]);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9) return header;
        // A scan or a second start with no frame header before it.
        if (!header && (marker == 0xDA || marker == 0xD8)) return std::nullopt;
        if (marker == 0xD8 || at + 2 > bytes.size()) return header;
        const std::uint32_t length = bigEndian(bytes, at, 2);
        if (length < 2) return header;
        if (marker == 0xDA) {
            ++header->scans;
        } else if (!header && isFrameMarker(marker)) {
            // Length, sample precision, height, width.
            if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
            header = ImageHeader{ImageFormat::jpeg, bigEndian(bytes, at + 5, 2),
                                 bigEndian(bytes, at + 3, 2)};
        }
        at += length;
    }
}

}  // namespace

std::optional<ImageHeader> readImageHeader(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return pngHeader(bytes);
    if (bytes.starts_with("\xff\xd8\xff")) return jpegHeader(bytes);
    return std::nullopt;
}

}  // namespace tarvo::platform

// Any bytes as what the classic frame reads from outside: a page's envelope (strict), an
// event's headers (lenient), a launch configuration (lenient), a colour token and a stored
// base64 image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "RecordRoundTrip.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/ConfigurationRecord.hpp"
#include "viewframe/adapter/EventBoot.hpp"
#include "viewframe/adapter/MessageBridge.hpp"
#include "viewframe/core/userstory/BaseColor.hpp"
#include "viewframe/imagenative/Base64.hpp"

using namespace tarvo;
using namespace tarvo::viewframe;
using foundation::record::Mode;

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encode(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        const std::uint32_t group = (b(0) << 16) | (b(1) << 8) | b(2);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(group >> shift) & 63]);
    }
    return out;
}

// A configuration reads leniently or fails; what it writes holds its nested records as
// texts, which must never read back.
void configuration(std::string_view input) {
    std::string written;
    try {
        const auto c = foundation::record::read<ConfigurationImpl>(input, Mode::Lenient);
        if (!c.topBar) __builtin_trap();
        (void)c.toString();
        (void)c.hashCode();
        written = foundation::record::write(c);
    } catch (const foundation::Failure&) {
        return;
    }
    try {
        (void)foundation::record::read<ConfigurationImpl>(written, Mode::Lenient);
    } catch (const foundation::Failure&) {
        return;
    }
    __builtin_trap();
}

// Whole groups of alphabet characters decode to three bytes each and encode back unchanged.
void base64(std::string_view input) {
    const std::string bytes = decodeBase64(input);
    if (bytes.size() > (input.size() + 3) / 4 * 3) __builtin_trap();
    (void)decodeBase64ToByteArray(input);
    std::string canonical;
    for (char c : input) {
        if (kAlphabet.find(c) != std::string_view::npos) canonical.push_back(c);
    }
    canonical.resize(canonical.size() / 4 * 4);
    if (encode(decodeBase64(canonical)) != canonical) __builtin_trap();
}

void colour(std::string_view input) {
    try {
        if (BaseColor().getRGBAColor(input).size() != 4) __builtin_trap();
    } catch (const foundation::Failure&) {
    }
    (void)BaseColor::colorOf(input);  // never throws
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::Log::setThreshold(platform::LogThreshold::off), true);
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzzing::roundTrip<MessageBridge>(input, Mode::Strict);
    fuzzing::roundTrip<EventBoot>(input, Mode::Lenient);
    configuration(input);
    base64(input);
    colour(input);
    return 0;
}

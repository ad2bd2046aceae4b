// Number texts: parsing never misbehaves, and a float's printed text reads back to its bits.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/json/NumberText.hpp"

using namespace tarvo::foundation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)json::parseInt64(input);
    (void)json::parseInt32(input);
    (void)json::parseDouble(input);
    if (auto value = json::parseFloat(input)) (void)json::floatText(*value);
    if (size >= 4) {
        std::uint32_t bits;
        std::memcpy(&bits, data, 4);
        const float value = std::bit_cast<float>(bits);
        if (value == value) {  // NaN payloads are not kept by text
            const auto back = json::parseFloat(json::floatText(value));
            if (!back || std::bit_cast<std::uint32_t>(*back) != bits) __builtin_trap();
        }
    }
    return 0;
}

#include "foundation/text/TextHash.hpp"

#include <absl/hash/internal/city.h>

#include <array>
#include <string>

#include "foundation/text/Utf16.hpp"

namespace tarvo::foundation::text {

std::int32_t textHash(std::string_view utf8) {
    // Short texts (the common case: ids, topics, keys) are encoded on the stack.
    std::array<char, 256> small;
    std::string large;
    char* bytes = small.data();
    if (utf8.size() * 2 > small.size()) {  // a UTF-8 byte yields at most one code unit
        large.resize(utf8.size() * 2);
        bytes = large.data();
    }
    std::size_t n = 0;
    forEachUtf16(utf8, [&](char16_t unit) {
        bytes[n++] = static_cast<char>(unit & 0xFF);
        bytes[n++] = static_cast<char>(unit >> 8);
    });
    const std::uint64_t h = absl::hash_internal::CityHash64(bytes, n);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
}

}  // namespace tarvo::foundation::text

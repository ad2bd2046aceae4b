#include "foundation/record/ObjectIdentity.hpp"

#include <atomic>
#include <charconv>

namespace tarvo::foundation {

std::uint32_t ObjectIdentity::next() {
    static std::atomic<std::uint32_t> counter{0};
    // An odd multiplier is a bijection on 32 bits: numbers stay unique but do not read as a
    // count of objects made.
    return (counter.fetch_add(1, std::memory_order_relaxed) + 1) * 0x9E3779B1u;
}

namespace record {

std::string objectText(std::string_view qualifiedName, std::uint32_t identityNumber) {
    char hex[8];
    const auto result = std::to_chars(hex, hex + sizeof hex, identityNumber, 16);
    std::string out(qualifiedName);
    out.push_back('@');
    out.append(hex, result.ptr);
    return out;
}

}  // namespace record

}  // namespace tarvo::foundation

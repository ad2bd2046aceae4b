#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "foundation/record/Record.hpp"
#include "foundation/text/PolynomialTextHash.hpp"

namespace tarvo::foundation::record {

// How a record's own text fields enter its hash. Records hash texts by the library's text hash
// (`hashOf`); a record whose peers compare it by the polynomial over UTF-16 units chooses that
// rule where its field table is defined:
//
//   template <>
//   inline constexpr TextHashRule textHashRule<camera::IneModel> = TextHashRule::Polynomial31;
//
// and answers `record::hashByRule(*this)` from its hashCode(). The fields are folded as every
// record's are (h = 31 * h + next, from the first field's hash); only `std::string` members
// change rule, nested values keep their own. `record::hash` keeps the library rule, so existing
// records' hashes do not change.
enum class TextHashRule { Library, Polynomial31 };

template <class R>
inline constexpr TextHashRule textHashRule = TextHashRule::Library;

template <class R>
std::int32_t hashByRule(const R& value) {
    constexpr TextHashRule rule = textHashRule<R>;
    const auto fieldHash = [](const auto& member) -> std::int32_t {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, std::string> && rule == TextHashRule::Polynomial31) {
            return text::polynomialTextHash(member);
        } else {
            return hashOf(member);
        }
    };
    std::int32_t h = 0;
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            ((h = first ? (first = false, fieldHash(value.*(field.member)))
                        : detail::combine(h, fieldHash(value.*(field.member)))),
             ...);
        },
        R::fields().list);
    return h;
}

}  // namespace tarvo::foundation::record

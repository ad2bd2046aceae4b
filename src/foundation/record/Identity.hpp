#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/record/ObjectIdentity.hpp"

namespace tarvo::foundation::record {

// Base of the plain classes that compare by identity: a value equals only itself, its hash is
// its identity number and its text is the generic object text. The class names itself through
// its field declaration (fields().serialName) or, without one, through kQualifiedName.
template <class R>
class Identity : public IdentityTag {
public:
    friend bool operator==(const R& a, const R& b) { return &a == &b; }

    std::uint32_t identityNumber() const { return identity_.number(); }
    std::int32_t hashCode() const { return static_cast<std::int32_t>(identity_.number()); }
    std::string toString() const { return objectText(qualifiedName(), identity_.number()); }

private:
    static constexpr std::string_view qualifiedName() {
        if constexpr (requires { R::fields(); }) {
            return R::fields().serialName;
        } else {
            return R::kQualifiedName;
        }
    }

    ObjectIdentity identity_;
};

}  // namespace tarvo::foundation::record

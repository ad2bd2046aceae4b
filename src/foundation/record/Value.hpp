#pragma once

#include <cstdint>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::foundation::record {

// Base of value records: ==, hashCode() and toString() derived from the field declaration.
template <class R>
struct Value {
    friend bool operator==(const R& a, const R& b) { return equalValues(a, b); }
    std::int32_t hashCode() const { return hashOf(static_cast<const R&>(*this)); }
    std::string toString() const { return text(static_cast<const R&>(*this)); }
};

}  // namespace tarvo::foundation::record

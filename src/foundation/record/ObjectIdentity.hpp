#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ObjectIdentity.hpp"

namespace tarvo::foundation::record {

using foundation::IdentityTag;
using foundation::ObjectIdentity;

// The generic object text: the qualified class name, "@" and the identity number in
// lower-case hexadecimal without leading zeros.
std::string objectText(std::string_view qualifiedName, std::uint32_t identityNumber);

}  // namespace tarvo::foundation::record

/*
 * Gives the message to std::runtime_error for what(), keeping kind and key alongside.
 */
#include "nubrik/decoding/DecodingError.hpp"

#include <utility>

namespace nubrik {

DecodingError::DecodingError(Kind kind, std::string key, const std::string& message)
    : std::runtime_error(message), kind_(kind), key_(std::move(key)) {}

}  // namespace nubrik

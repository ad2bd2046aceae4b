#pragma once

#include <optional>
#include <string>

#include "foundation/Failure.hpp"

namespace tarvo::foundation::record {

// A number field held text that is not a number of its kind. Carries no message: where a
// message is printed it shows as "null".
class NumberFormatFailure : public Failure {
public:
    NumberFormatFailure() : Failure(std::string("NumberFormatFailure"), std::optional<std::string>()) {}
};

}  // namespace tarvo::foundation::record

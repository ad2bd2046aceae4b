/*
 * Builds a failure with a fixed type name and fixed message.
 */
#include "foundation/NotImplementedError.hpp"

namespace tarvo::foundation {

NotImplementedError::NotImplementedError()
    : Failure("NotImplementedError", "An operation is not implemented: not implemented") {}

}  // namespace tarvo::foundation

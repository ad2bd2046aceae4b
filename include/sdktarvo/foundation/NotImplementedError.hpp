#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/Failure.hpp"

namespace tarvo::foundation {

// The failure of an operation that is declared but not performed. A Failure like any other,
// and a type of its own so that a caller can tell it apart: "NotImplementedError: An operation
// is not implemented: not implemented".
class SDKT_EXPORT NotImplementedError : public Failure {
public:
    NotImplementedError();
};

}  // namespace tarvo::foundation

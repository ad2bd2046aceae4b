#pragma once

#include "foundation/Failure.hpp"

namespace tarvo::viewframe {

// The failure of the operations a frame declares but does not perform.
inline foundation::Failure notImplemented() {
    return foundation::Failure("NotImplementedError",
                               "An operation is not implemented: not implemented");
}

}  // namespace tarvo::viewframe

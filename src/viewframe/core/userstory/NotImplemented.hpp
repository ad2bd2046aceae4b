#pragma once

#include "foundation/NotImplementedError.hpp"

namespace tarvo::viewframe {

// The failure of the operations a frame declares but does not perform.
inline foundation::NotImplementedError notImplemented() { return {}; }

}  // namespace tarvo::viewframe

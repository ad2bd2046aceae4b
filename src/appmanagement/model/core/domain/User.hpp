#pragma once

#include "appmanagement/model/adapter/UserImpl.hpp"

namespace tarvo::appmanagement {

// The signed-in user; UserImpl is its one implementation.
using User = UserImpl;

}  // namespace tarvo::appmanagement

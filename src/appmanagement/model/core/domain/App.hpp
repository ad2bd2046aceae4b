#pragma once

#include "appmanagement/model/adapter/AppImpl.hpp"

namespace tarvo::appmanagement {

// An application as the catalogue service and the store handle it; its members are the
// properties and AppImpl is its one implementation.
using App = AppImpl;

}  // namespace tarvo::appmanagement

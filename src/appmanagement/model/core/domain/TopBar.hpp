#pragma once

#include "appmanagement/model/adapter/TopBarImpl.hpp"

namespace tarvo::appmanagement {

// The top bar of a frame; TopBarImpl is its one implementation and its members are the properties.
using TopBar = TopBarImpl;

}  // namespace tarvo::appmanagement

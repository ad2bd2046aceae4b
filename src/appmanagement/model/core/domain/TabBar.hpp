#pragma once

#include "appmanagement/model/adapter/TabBarImpl.hpp"

namespace tarvo::appmanagement {

// The tab bar of a frame; TabBarImpl is its one implementation and its members are the properties.
using TabBar = TabBarImpl;

}  // namespace tarvo::appmanagement

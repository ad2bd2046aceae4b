#pragma once

#include "appmanagement/model/adapter/ConfigurationImpl.hpp"

namespace tarvo::appmanagement {

// A micro-app's launch configuration; ConfigurationImpl is its one implementation and its members are the properties.
using Configuration = ConfigurationImpl;

}  // namespace tarvo::appmanagement

#pragma once

#include "appmanagement/model/adapter/ExposedFunctionalitiesImpl.hpp"

namespace tarvo::appmanagement {

// A functionality a micro-app exposes; ExposedFunctionalitiesImpl is its one implementation and its members are the properties.
using ExposedFunctionalities = ExposedFunctionalitiesImpl;

}  // namespace tarvo::appmanagement

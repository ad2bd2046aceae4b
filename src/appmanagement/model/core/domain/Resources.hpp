#pragma once

#include "appmanagement/model/adapter/ResourcesImpl.hpp"

namespace tarvo::appmanagement {

// A resource a micro-app may use; ResourcesImpl is its one implementation and its members are the properties.
using Resources = ResourcesImpl;

}  // namespace tarvo::appmanagement

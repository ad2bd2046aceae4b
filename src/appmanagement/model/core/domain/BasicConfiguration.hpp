#pragma once

#include "appmanagement/model/adapter/BasicConfigurationImpl.hpp"

namespace tarvo::appmanagement {

// The store-page details of a micro-app; BasicConfigurationImpl is its one implementation and its members are the properties.
using BasicConfiguration = BasicConfigurationImpl;

}  // namespace tarvo::appmanagement

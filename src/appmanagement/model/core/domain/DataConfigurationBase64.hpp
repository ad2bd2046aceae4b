#pragma once

#include "appmanagement/model/adapter/DataConfigurationBase64Impl.hpp"

namespace tarvo::appmanagement {

// A micro-front configuration; DataConfigurationBase64Impl is its one implementation and its members are the properties.
using DataConfigurationBase64 = DataConfigurationBase64Impl;

}  // namespace tarvo::appmanagement

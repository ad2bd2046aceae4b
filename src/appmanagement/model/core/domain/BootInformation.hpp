#pragma once

#include "appmanagement/model/adapter/BootInformationImpl.hpp"

namespace tarvo::appmanagement {

// The boot information of an opened micro-app; BootInformationImpl is its one implementation and its members are the properties.
using BootInformation = BootInformationImpl;

}  // namespace tarvo::appmanagement

#pragma once

#include "appmanagement/model/adapter/ProfileInformationImpl.hpp"

namespace tarvo::appmanagement {

// The profile fields a micro-app asks for; ProfileInformationImpl is its one implementation and its members are the properties.
using ProfileInformation = ProfileInformationImpl;

}  // namespace tarvo::appmanagement

#pragma once

#include "login/model/MetadataDataChild.hpp"

namespace tarvo::login {

// A profile metadata entry as the login use cases and periphery services see it. MetadataDataChild
// is its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using MetadataData = MetadataDataChild;

}  // namespace tarvo::login

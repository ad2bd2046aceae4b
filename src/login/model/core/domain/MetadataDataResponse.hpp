#pragma once

#include "login/model/MetadataDataResponseChild.hpp"

namespace tarvo::login {

// A metadata write answer as the login use cases and periphery services see it.
// MetadataDataResponseChild is its one implementation and every writer takes the value as that
// record, so the interface is an alias: callers hold the record itself, with no virtual getters and
// no casts.
using MetadataDataResponse = MetadataDataResponseChild;

}  // namespace tarvo::login

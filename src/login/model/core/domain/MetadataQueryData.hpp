#pragma once

#include "login/model/MetadataQueryDataChild.hpp"

namespace tarvo::login {

// A metadata query as the login use cases and periphery services see it. MetadataQueryDataChild is
// its one implementation and every writer takes the value as that record, so the interface is an
// alias: callers hold the record itself, with no virtual getters and no casts.
using MetadataQueryData = MetadataQueryDataChild;

}  // namespace tarvo::login

#pragma once

#include "appmanagement/model/adapter/CommentsImpl.hpp"

namespace tarvo::appmanagement {

// A user comment on a micro-app; CommentsImpl is its one implementation and its members are the properties.
using Comments = CommentsImpl;

}  // namespace tarvo::appmanagement

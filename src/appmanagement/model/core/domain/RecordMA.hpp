#pragma once

#include "appmanagement/model/adapter/RecordMAImpl.hpp"

namespace tarvo::appmanagement {

// A favourite or recent record as the catalogue service and the store handle it; its members
// are the properties and RecordMAImpl is its one implementation.
using RecordMA = RecordMAImpl;

}  // namespace tarvo::appmanagement

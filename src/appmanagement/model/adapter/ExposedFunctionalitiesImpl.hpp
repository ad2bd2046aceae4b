#pragma once

#include "foundation/record/Record.hpp"
#include "viewframe/adapter/ExposedFunctionalitiesImpl.hpp"

// The exposed-functionality record the frame and the catalogue share, declared where the host
// meets it; here is its field table for the record mechanism.
constexpr auto tarvo::viewframe::ExposedFunctionalitiesImpl::fields() {
    using R = ExposedFunctionalitiesImpl;
    namespace record = foundation::record;
    using record::optional;
    return record::fields("com.orvalis.microapps.appmanagement.adapter.ExposedFunctionalitiesImpl",
                          optional("id", &R::id), optional("description", &R::description),
                          optional("parameters", &R::parameters));
}

namespace tarvo::appmanagement {

namespace record = foundation::record;

using viewframe::ExposedFunctionalitiesImpl;

}  // namespace tarvo::appmanagement

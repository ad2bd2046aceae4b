#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// A functionality a micro-app offers to other micro-apps.
struct ExposedFunctionalitiesImpl : record::Value<ExposedFunctionalitiesImpl> {
    std::string id;
    std::string description;
    record::TextMap parameters;

    static constexpr auto fields() {
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.appmanagement.adapter.ExposedFunctionalitiesImpl",
            optional("id", &ExposedFunctionalitiesImpl::id),
            optional("description", &ExposedFunctionalitiesImpl::description),
            optional("parameters", &ExposedFunctionalitiesImpl::parameters));
    }
};

}  // namespace tarvo::appmanagement

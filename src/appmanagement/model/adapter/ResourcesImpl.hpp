#pragma once

#include <string>

#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// A resource a micro-app may use, named by the bus topic that supplies its data.
struct ResourcesImpl : record::Value<ResourcesImpl> {
    std::string resource;
    std::string data;
    bool requiredLoad = false;

    static constexpr auto fields() {
        using record::optional;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.ResourcesImpl",
                              optional("resource", &ResourcesImpl::resource),
                              optional("data", &ResourcesImpl::data),
                              optional("requiredLoad", &ResourcesImpl::requiredLoad)
                                  .with(BooleanResourceSerializer));
    }
};

}  // namespace tarvo::appmanagement

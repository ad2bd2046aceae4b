#pragma once

#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "foundation/record/Record.hpp"
#include "viewframe/adapter/ResourcesImpl.hpp"

// The resource record the frame and the catalogue share, declared where the host meets it; here
// is its field table for the record mechanism.
constexpr auto tarvo::viewframe::ResourcesImpl::fields() {
    using R = ResourcesImpl;
    namespace record = foundation::record;
    using record::optional;
    return record::fields(
        "com.orvalis.microapps.appmanagement.adapter.ResourcesImpl",
        optional("resource", &R::resource), optional("data", &R::data),
        optional("requiredLoad", &R::requiredLoad).with(appmanagement::BooleanResourceSerializer));
}

namespace tarvo::appmanagement {

namespace record = foundation::record;

using viewframe::ResourcesImpl;

}  // namespace tarvo::appmanagement

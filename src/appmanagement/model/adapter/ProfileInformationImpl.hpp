#pragma once

#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "foundation/record/Record.hpp"
#include "viewframe/adapter/ProfileInformationImpl.hpp"

// The profile request the frame and the catalogue share, declared where the host meets it; here
// is its field table for the record mechanism.
constexpr auto tarvo::viewframe::ProfileInformationImpl::fields() {
    using R = ProfileInformationImpl;
    namespace record = foundation::record;
    using record::optional;
    return record::fields(
        "com.orvalis.microapps.appmanagement.adapter.ProfileInformationImpl",
        optional("requiredApproval", &R::requiredApproval).with(appmanagement::BooleanSerializer),
        optional("profileInformation", &R::profileInformation)
            .with(appmanagement::StringSerializer));
}

namespace tarvo::appmanagement {

namespace record = foundation::record;

using viewframe::ProfileInformationImpl;

}  // namespace tarvo::appmanagement

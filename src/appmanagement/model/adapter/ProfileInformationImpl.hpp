#pragma once

#include <string>
#include <vector>

#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// Which profile fields a micro-app receives when it boots.
struct ProfileInformationImpl : record::Value<ProfileInformationImpl> {
    bool requiredApproval = false;
    std::vector<std::string> profileInformation;

    static constexpr auto fields() {
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.appmanagement.adapter.ProfileInformationImpl",
            optional("requiredApproval", &ProfileInformationImpl::requiredApproval)
                .with(BooleanSerializer),
            optional("profileInformation", &ProfileInformationImpl::profileInformation)
                .with(StringSerializer));
    }
};

}  // namespace tarvo::appmanagement

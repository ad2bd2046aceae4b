/*
 * Gathers the texts a request may send and ties each to its JSON key. No key is required, so one
 * record type can serve operations that fill different members.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The JSON body of every POST of the catalogue backend client.
struct RequestApplication : record::Value<RequestApplication> {
    std::string personSivlan;
    std::string sivlanId;
    std::string organizationSivlan;
    std::string appId;

    static constexpr auto fields() {
        using record::optional;
        // The keys are literals, so renaming a member leaves the JSON unchanged, while editing a
        // key changes what the backend receives.
        return record::fields(
            "com.orvalis.microapps.appmanagement.adapter.RequestApplication",
            optional("personSivlan", &RequestApplication::personSivlan),
            optional("sivlanId", &RequestApplication::sivlanId),
            optional("organizationSivlan", &RequestApplication::organizationSivlan),
            optional("appId", &RequestApplication::appId));
    }
};

}  // namespace tarvo::appmanagement

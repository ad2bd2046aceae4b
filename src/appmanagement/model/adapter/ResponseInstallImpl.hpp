/*
 * Holds what the backend replies to an installation, with a field table that ties each JSON key to
 * the member of the same name.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The catalogue backend's answer to an installation; an empty `error` means success.
struct ResponseInstallImpl : record::Value<ResponseInstallImpl> {
    std::string error;
    std::string description;
    std::string lid;
    // Filled from its own key; `idSivlan` below is a separate one, and neither is copied into the
    // other here.
    std::string sivlanId;
    std::string appId;
    std::string systemRoleId;
    std::string id;
    bool isDefault = false;
    std::string idSivlan;

    static constexpr auto fields() {
        using record::optional;
        // Every key is optional, so an answer that leaves some out, such as one with an error and
        // no ids, is still accepted. A member added above takes part in the record form only once
        // it is listed here too.
        return record::fields("com.orvalis.microapps.appmanagement.adapter.ResponseInstallImpl",
                              optional("error", &ResponseInstallImpl::error),
                              optional("description", &ResponseInstallImpl::description),
                              optional("lid", &ResponseInstallImpl::lid),
                              optional("sivlanId", &ResponseInstallImpl::sivlanId),
                              optional("appId", &ResponseInstallImpl::appId),
                              optional("systemRoleId", &ResponseInstallImpl::systemRoleId),
                              optional("id", &ResponseInstallImpl::id),
                              optional("isDefault", &ResponseInstallImpl::isDefault),
                              optional("idSivlan", &ResponseInstallImpl::idSivlan));
    }
};

}  // namespace tarvo::appmanagement

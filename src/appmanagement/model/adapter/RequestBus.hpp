/*
 * Serves as one flat parameter record for many topics, with a compile-time table tying each text
 * member to its key. Because no key is required, reading succeeds without telling whether a topic
 * got what it needs; that check falls to the code handling the topic. For example, {"idApp":"7"}
 * sets `idApp` and leaves the other ten members empty.
 */
#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The JSON parameters of every catalogue bus topic that takes parameters. Every key is
// optional and defaults to the empty text; publishers send any subset.
struct RequestBus : record::Value<RequestBus> {
    // An empty text stands for both a missing key and one sent empty, here and in the members
    // below.
    std::string userId;
    std::string physicalId;
    std::string organizationId;
    std::string idApp;
    std::string functionalAccess;
    std::string idResources;
    std::string idExposedFunctionalities;
    std::string idOpen;
    std::string idRelatedApp;
    std::string idState;
    std::string state;

    static constexpr auto fields() {
        using record::optional;
        // A parameter for a new topic needs both a member and an entry here; making it required
        // would reject publishers that leave it out.
        return record::fields("com.orvalis.microapps.appmanagement.adapter.RequestBus",
                              optional("userId", &RequestBus::userId),
                              optional("physicalId", &RequestBus::physicalId),
                              optional("organizationId", &RequestBus::organizationId),
                              optional("idApp", &RequestBus::idApp),
                              optional("functionalAccess", &RequestBus::functionalAccess),
                              optional("idResources", &RequestBus::idResources),
                              optional("idExposedFunctionalities",
                                       &RequestBus::idExposedFunctionalities),
                              optional("idOpen", &RequestBus::idOpen),
                              optional("idRelatedApp", &RequestBus::idRelatedApp),
                              optional("idState", &RequestBus::idState),
                              optional("state", &RequestBus::state));
    }
};

}  // namespace tarvo::appmanagement

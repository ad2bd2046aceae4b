#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The boot information of an opened micro-app: the JSON form (resources' data and profile
// fields) is what reaches the page; `info`, `idOpen` and `validate` describe one delivery and
// stay in memory. A plain object: equal only to itself.
struct BootInformationImpl : record::Identity<BootInformationImpl> {
    record::TextMap infoResource;
    record::TextMap profileInformation;
    std::string info;
    std::string idOpen;
    bool validate = false;

    static constexpr auto fields() {
        using B = BootInformationImpl;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.BootInformationImpl",
                              record::optional("infoResource", &B::infoResource),
                              record::optional("profileInformation", &B::profileInformation),
                              record::stored("info", &B::info),
                              record::stored("idOpen", &B::idOpen),
                              record::stored("validate", &B::validate));
    }
};

}  // namespace tarvo::appmanagement

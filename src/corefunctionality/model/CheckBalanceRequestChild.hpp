/*
 * Describes a balance request as a record with two optional texts, and lists its fields so that
 * the record reader can fill it from JSON.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// Which contract of which service the balance is asked for.
struct CheckBalanceRequestChild : record::Identity<CheckBalanceRequestChild> {
    std::optional<std::string> serviceId;
    std::optional<std::string> contractNumber;

    // Pairs each key with its member. The keys are matched as text, so renaming a member must
    // leave its key unchanged.
    static constexpr auto fields() {
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.corefunctionality.model.CheckBalanceRequestChild",
            optional("serviceId", &CheckBalanceRequestChild::serviceId),
            optional("contractNumber", &CheckBalanceRequestChild::contractNumber));
    }
};

}  // namespace tarvo::corefunctionality

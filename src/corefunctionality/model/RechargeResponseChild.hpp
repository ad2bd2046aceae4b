#pragma once

#include <string>
#include <utility>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// What the recharge operation answers: the gateway's body or one of its fixed error texts.
struct RechargeResponseChild : record::Identity<RechargeResponseChild> {
    std::string response;

    explicit RechargeResponseChild(std::string response) : response(std::move(response)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.corefunctionality.model.RechargeResponseChild",
                              record::required("response", &RechargeResponseChild::response));
    }
};

}  // namespace tarvo::corefunctionality

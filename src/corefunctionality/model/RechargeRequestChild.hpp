#pragma once

#include <optional>
#include <string>
#include <utility>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// A recharge: the payment record as ready JSON text, neither parsed nor checked here.
struct RechargeRequestChild : record::Identity<RechargeRequestChild> {
    std::optional<std::string> json;

    RechargeRequestChild() = default;
    explicit RechargeRequestChild(std::optional<std::string> json) : json(std::move(json)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.corefunctionality.model.RechargeRequestChild",
                              record::optional("json", &RechargeRequestChild::json));
    }
};

}  // namespace tarvo::corefunctionality

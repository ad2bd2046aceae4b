/*
 * Pairs a state's id with its text for writing, comparing by value; the matching read uses
 * StateResponseLocal, whose keys are different.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The parameters of "SET_STATE_ENCRYPTED" as the login state store writes them.
struct StateLocal : record::Value<StateLocal> {
    std::string idState;
    // Optional, unlike idState, so a record can name a state and carry no text for it.
    std::optional<std::string> state;

    StateLocal() = default;
    StateLocal(std::string idState, std::optional<std::string> state)
        : idState(std::move(idState)), state(std::move(state)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.StateLocal",
                              record::required("idState", &StateLocal::idState),
                              record::optional("state", &StateLocal::state));
    }
};

}  // namespace tarvo::login

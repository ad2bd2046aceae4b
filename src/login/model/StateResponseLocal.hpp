#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The answer of "GET_STATE_ENCRYPTED" as the login state store reads it; it uses `data`.
struct StateResponseLocal : record::Value<StateResponseLocal> {
    std::string id;
    std::string data;

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.login.model.StateResponseLocal",
                              record::required("id", &StateResponseLocal::id),
                              record::required("data", &StateResponseLocal::data));
    }
};

}  // namespace tarvo::login

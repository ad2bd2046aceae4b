#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// An entry of the catalogue's key-value state: the answer of "GET_STATE" and
// "GET_STATE_ENCRYPTED" (`data` empty when nothing is stored).
struct State : record::Value<State> {
    std::string id;
    std::string data;

    State() = default;
    State(std::string id, std::string data) : id(std::move(id)), data(std::move(data)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.appmanagement.adapter.State",
                              record::required("id", &State::id),
                              record::required("data", &State::data));
    }
};

}  // namespace tarvo::appmanagement

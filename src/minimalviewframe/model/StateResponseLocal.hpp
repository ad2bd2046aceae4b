#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The answer of "GET_STATE_ENCRYPTED" as the minimal frame reads it (strictly); it keeps
// `data`. The login side reads the same answer with a record of its own: the frame reaches
// the login subsystem only over the bus, so it does not borrow that one.
struct StateResponseLocal : record::Value<StateResponseLocal> {
    std::string id;
    std::string data;

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.StateResponseLocal",
                              record::required("id", &StateResponseLocal::id),
                              record::required("data", &StateResponseLocal::data));
    }
};

}  // namespace tarvo::minimalviewframe

#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The envelope of every call a page makes through the minimal frame's bridge: the operation's
// name, its arguments as a JSON text of their own (read a second time by the operation) and
// the page's correlation id, handed back verbatim with the answer. Read strictly; all three
// keys are required, also for operations that take no arguments.
struct MinimalRequest : record::Value<MinimalRequest> {
    std::string functionName;
    std::string args;
    std::string operationId;

    static constexpr auto fields() {
        using M = MinimalRequest;
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ios.MinimalRequest",
                              record::required("functionName", &M::functionName),
                              record::required("args", &M::args),
                              record::required("operationId", &M::operationId));
    }
};

}  // namespace tarvo::minimalviewframe

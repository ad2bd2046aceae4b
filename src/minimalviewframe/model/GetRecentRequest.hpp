#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// A listing of the user's recents of a micro-app, published on "GET_RECENT".
struct GetRecentRequest : ListQueryRecord<GetRecentRequest> {
    using ListQueryRecord::ListQueryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.GetRecentRequest");
    }
};

}  // namespace tarvo::minimalviewframe

#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// An entry for the user's recents of a micro-app, published on "ADD_RECENT".
struct AddRecentRequest : ListEntryRecord<AddRecentRequest> {
    using ListEntryRecord::ListEntryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.AddRecentRequest");
    }
};

}  // namespace tarvo::minimalviewframe

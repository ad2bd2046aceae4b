#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// A recent entry to remove, published on "REMOVE_RECENT".
struct RemoveRecentRequest : ListEntryKeyRecord<RemoveRecentRequest> {
    using ListEntryKeyRecord::ListEntryKeyRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.RemoveRecentRequest");
    }
};

}  // namespace tarvo::minimalviewframe

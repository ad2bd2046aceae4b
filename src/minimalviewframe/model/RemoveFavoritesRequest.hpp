#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// A favourite entry to remove, published on "REMOVE_FAVORITES".
struct RemoveFavoritesRequest : ListEntryKeyRecord<RemoveFavoritesRequest> {
    using ListEntryKeyRecord::ListEntryKeyRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.RemoveFavoritesRequest");
    }
};

}  // namespace tarvo::minimalviewframe

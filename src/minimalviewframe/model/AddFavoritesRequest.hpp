#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// An entry for the user's favourites of a micro-app, published on "ADD_FAVORITES".
struct AddFavoritesRequest : ListEntryRecord<AddFavoritesRequest> {
    using ListEntryRecord::ListEntryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.AddFavoritesRequest");
    }
};

}  // namespace tarvo::minimalviewframe

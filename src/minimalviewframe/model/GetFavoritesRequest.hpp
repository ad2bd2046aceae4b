#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// A listing of the user's favourites of a micro-app, published on "GET_FAVORITES".
struct GetFavoritesRequest : ListQueryRecord<GetFavoritesRequest> {
    using ListQueryRecord::ListQueryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.GetFavoritesRequest");
    }
};

}  // namespace tarvo::minimalviewframe

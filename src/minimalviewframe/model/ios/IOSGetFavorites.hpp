#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "getFavorites"; `limit` is 0 when left out.
struct IOSGetFavorites : ListQueryRecord<IOSGetFavorites> {
    using ListQueryRecord::ListQueryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSGetFavorites");
    }
};

}  // namespace tarvo::minimalviewframe

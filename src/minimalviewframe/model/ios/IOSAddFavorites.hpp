#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "addFavorites".
struct IOSAddFavorites : ListEntryRecord<IOSAddFavorites> {
    using ListEntryRecord::ListEntryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSAddFavorites");
    }
};

}  // namespace tarvo::minimalviewframe

#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "removeRecent".
struct IOSRemoveRecent : ListEntryKeyRecord<IOSRemoveRecent> {
    using ListEntryKeyRecord::ListEntryKeyRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSRemoveRecent");
    }
};

}  // namespace tarvo::minimalviewframe

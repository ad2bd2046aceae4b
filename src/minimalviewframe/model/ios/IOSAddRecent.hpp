#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "addRecent".
struct IOSAddRecent : ListEntryRecord<IOSAddRecent> {
    using ListEntryRecord::ListEntryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSAddRecent");
    }
};

}  // namespace tarvo::minimalviewframe

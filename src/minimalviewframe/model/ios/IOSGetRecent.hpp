#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "getRecent"; `limit` is 0 when left out.
struct IOSGetRecent : ListQueryRecord<IOSGetRecent> {
    using ListQueryRecord::ListQueryRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSGetRecent");
    }
};

}  // namespace tarvo::minimalviewframe

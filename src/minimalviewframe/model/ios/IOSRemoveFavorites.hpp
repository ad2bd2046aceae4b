/*
 * Gives the shared list-entry key record a type and record name of its own for removing a
 * favourite; the base's declare supplies the fields.
 */
#pragma once

#include "minimalviewframe/model/ListEntryRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "removeFavorites".
struct IOSRemoveFavorites : ListEntryKeyRecord<IOSRemoveFavorites> {
    using ListEntryKeyRecord::ListEntryKeyRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSRemoveFavorites");
    }
};

}  // namespace tarvo::minimalviewframe

#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "addMetadata", "queryMetadata" and "getQueryBalance": a profile
// metadata key and, for "addMetadata", the value to write under it (by its name a JSON array,
// carried and passed on as text). The other two require the value and ignore it.
struct IOSAddTag : record::Value<IOSAddTag> {
    std::string key;
    std::string tagJsonArrayString;

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSAddTag",
            record::required("key", &IOSAddTag::key),
            record::required("tagJsonArrayString", &IOSAddTag::tagJsonArrayString));
    }
};

}  // namespace tarvo::minimalviewframe

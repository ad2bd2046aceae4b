/*
 * Wraps BasicConfigurationImpl under the single key "data", which must be present even though
 * every key inside it is optional: {"data":{}} is complete, while {} is not.
 */
#pragma once

#include "appmanagement/model/adapter/BasicConfigurationImpl.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The catalogue backend's envelope of the store-page details.
struct DataBasicConfiguration : record::Value<DataBasicConfiguration> {
    BasicConfigurationImpl data;

    static constexpr auto fields() {
        return record::fields(
            "com.orvalis.microapps.appmanagement.adapter.DataBasicConfiguration",
            record::required("data", &DataBasicConfiguration::data));
    }
};

}  // namespace tarvo::appmanagement

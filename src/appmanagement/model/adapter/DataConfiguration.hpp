/*
 * Pairs a launch configuration with an identifier and a hash of its own. Only "id" is required:
 * {"id":"7"} leaves `data` as the empty configuration with a null `topBar`, whereas a "data"
 * object that is present must itself carry the "topBar" key.
 */
#pragma once

#include <string>

#include "appmanagement/model/adapter/ConfigurationImpl.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The catalogue backend's envelope of a launch configuration.
struct DataConfiguration : record::Value<DataConfiguration> {
    ConfigurationImpl data;
    // Separate from `data.hash`, which has its own key inside "data"; reading one does not fill
    // the other.
    std::string hash;
    std::string id;

    DataConfiguration() = default;
    explicit DataConfiguration(std::string id) : id(std::move(id)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.appmanagement.adapter.DataConfiguration",
                              record::optional("data", &DataConfiguration::data),
                              record::optional("hash", &DataConfiguration::hash),
                              record::required("id", &DataConfiguration::id));
    }
};

}  // namespace tarvo::appmanagement

#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "appmanagement/model/adapter/ConfigurationFields.hpp"
#include "appmanagement/model/adapter/ExposedFunctionalitiesImpl.hpp"
#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "appmanagement/model/adapter/ProfileInformationImpl.hpp"
#include "appmanagement/model/adapter/ResourcesImpl.hpp"
#include "appmanagement/model/adapter/TabBarImpl.hpp"
#include "appmanagement/model/adapter/TopBarImpl.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The catalogue's launch configuration of one micro-app. `topBar` is required in JSON but may
// be null (no top bar); the default-constructed record is the empty configuration.
struct ConfigurationImpl : record::Value<ConfigurationImpl> {
    std::string tokenSession;
    std::string idOpen;
    std::shared_ptr<TopBarImpl> topBar;
    TabBarImpl tabBar;
    ProfileInformationImpl profileInformation;
    std::vector<ResourcesImpl> resourceAccess;
    std::vector<std::string> functionalAccess;
    std::vector<ExposedFunctionalitiesImpl> exposedFunctionalities;
    std::vector<std::string> applicationRelated;
    std::string url;
    std::string icon;
    std::string iconMime;
    std::string message;
    std::string idApp;
    std::string hash;
    // The library wrote `message` (one of its constants, or none), so lines may show it.
    bool messageMade = false;

    ConfigurationImpl() = default;
    explicit ConfigurationImpl(std::shared_ptr<TopBarImpl> topBar) : topBar(std::move(topBar)) {}

    static constexpr auto fields() {
        using C = ConfigurationImpl;
        using record::optional;
        return std::apply(
            [](auto... shared) {
                return record::fields(
                    "com.orvalis.microapps.appmanagement.adapter.ConfigurationImpl",
                    optional("tokenSession", &C::tokenSession), optional("idOpen", &C::idOpen),
                    record::required("topBar", &C::topBar).with(TopBarSerializer), shared...,
                    optional("idApp", &C::idApp), optional("hash", &C::hash));
            },
            sharedConfigurationFields<C>());
    }
};

}  // namespace tarvo::appmanagement

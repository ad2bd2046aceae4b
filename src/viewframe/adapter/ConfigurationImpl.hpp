#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "appmanagement/model/adapter/ConfigurationFields.hpp"
#include "appmanagement/model/adapter/ExposedFunctionalitiesImpl.hpp"
#include "appmanagement/model/adapter/ProfileInformationImpl.hpp"
#include "appmanagement/model/adapter/ResourcesImpl.hpp"
#include "appmanagement/model/adapter/TabBarImpl.hpp"
#include "appmanagement/model/adapter/TopBarImpl.hpp"
#include "foundation/record/Value.hpp"
#include "viewframe/adapter/FieldSerializers.hpp"

namespace tarvo::viewframe {

namespace record = foundation::record;

// The nested records of a launch configuration have the same keys and rules in the frame as
// in the catalogue, so one declaration serves both. The top bar compares by identity; the
// others are values.
using TopBarImpl = appmanagement::TopBarImpl;
using TabBarImpl = appmanagement::TabBarImpl;
using ProfileInformationImpl = appmanagement::ProfileInformationImpl;
using ResourcesImpl = appmanagement::ResourcesImpl;
using ExposedFunctionalitiesImpl = appmanagement::ExposedFunctionalitiesImpl;

// A micro-app's launch configuration as the frame reads it: which page to load, the look of
// the top bar, the logo, the payment data for the page and the access data the catalogue keeps
// for the micro-app. Every key is optional and takes a fresh default when absent; the frame
// reads it leniently, which also skips the catalogue's own keys ("idApp", "hash"). The top bar
// is always there: JSON null for it fails the read.
struct ConfigurationImpl : record::Value<ConfigurationImpl> {
    std::string tokenSession;
    std::string idOpen;
    std::shared_ptr<TopBarImpl> topBar = std::make_shared<TopBarImpl>();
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
    std::string dataPayment;

    ConfigurationImpl() = default;
    // All 14 values in key order; nested records and lists are taken as given.
    ConfigurationImpl(std::string tokenSession, std::string idOpen,
                      std::shared_ptr<TopBarImpl> topBar, TabBarImpl tabBar,
                      ProfileInformationImpl profileInformation,
                      std::vector<ResourcesImpl> resourceAccess,
                      std::vector<std::string> functionalAccess,
                      std::vector<ExposedFunctionalitiesImpl> exposedFunctionalities,
                      std::vector<std::string> applicationRelated, std::string url,
                      std::string icon, std::string iconMime, std::string message,
                      std::string dataPayment)
        : tokenSession(std::move(tokenSession)),
          idOpen(std::move(idOpen)),
          topBar(std::move(topBar)),
          tabBar(std::move(tabBar)),
          profileInformation(std::move(profileInformation)),
          resourceAccess(std::move(resourceAccess)),
          functionalAccess(std::move(functionalAccess)),
          exposedFunctionalities(std::move(exposedFunctionalities)),
          applicationRelated(std::move(applicationRelated)),
          url(std::move(url)),
          icon(std::move(icon)),
          iconMime(std::move(iconMime)),
          message(std::move(message)),
          dataPayment(std::move(dataPayment)) {}

    static constexpr auto fields() {
        using C = ConfigurationImpl;
        using record::optional;
        return std::apply(
            [](auto... shared) {
                return record::fields("com.orvalis.microapps.viewframe.adapter.ConfigurationImpl",
                                      optional("tokenSession", &C::tokenSession),
                                      optional("idOpen", &C::idOpen),
                                      optional("topBar", &C::topBar).with(TopBarSerializer),
                                      shared..., optional("dataPayment", &C::dataPayment));
            },
            appmanagement::sharedConfigurationFields<C>());
    }
};

// The record interfaces: each implementation's members are its properties.
using Configuration = ConfigurationImpl;
using TopBar = TopBarImpl;
using TabBar = TabBarImpl;
using ProfileInformation = ProfileInformationImpl;
using Resources = ResourcesImpl;
using ExposedFunctionalities = ExposedFunctionalitiesImpl;

}  // namespace tarvo::viewframe

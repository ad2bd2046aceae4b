#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"
#include "sdktarvo/viewframe/adapter/ExposedFunctionalitiesImpl.hpp"
#include "sdktarvo/viewframe/adapter/ProfileInformationImpl.hpp"
#include "sdktarvo/viewframe/adapter/ResourcesImpl.hpp"
#include "sdktarvo/viewframe/adapter/TabBarImpl.hpp"
#include "sdktarvo/viewframe/adapter/TopBarImpl.hpp"

namespace tarvo::viewframe {

// A micro-app's launch configuration as a frame reads it: which page to load (`url`), the look
// of the top bar, the logo (`icon`, base64, with its data-URL prefix in `iconMime`), a text
// handed to the page unchanged (`dataPayment`) and the access data the catalogue keeps for the
// micro-app, which the frame only carries. The members are its read/write properties, in the
// order of the JSON keys, the constructor and component1() to component14().
//
// Every key is optional and takes a fresh default when absent (a new top bar, tab bar and
// profile information, empty lists and texts); nothing is ever null, and JSON null for any key
// fails the read. The frame reads its configuration text leniently, which skips keys the record
// does not declare (the catalogue's "idApp" and "hash"). Writing gives every key, the nested
// records and lists as one JSON string holding their text form, so a written configuration
// does not read back.
//
// A value over its 14 fields, but the top bar is a plain object compared by identity: two
// records read from one text differ (each has its own top bar), a copy that keeps the top bar
// is equal. One thread at a time.
struct SDKT_EXPORT ConfigurationImpl {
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

    const std::string& component1() const { return tokenSession; }
    const std::string& component2() const { return idOpen; }
    const std::shared_ptr<TopBarImpl>& component3() const { return topBar; }
    const TabBarImpl& component4() const { return tabBar; }
    const ProfileInformationImpl& component5() const { return profileInformation; }
    const std::vector<ResourcesImpl>& component6() const { return resourceAccess; }
    const std::vector<std::string>& component7() const { return functionalAccess; }
    const std::vector<ExposedFunctionalitiesImpl>& component8() const {
        return exposedFunctionalities;
    }
    const std::vector<std::string>& component9() const { return applicationRelated; }
    const std::string& component10() const { return url; }
    const std::string& component11() const { return icon; }
    const std::string& component12() const { return iconMime; }
    const std::string& component13() const { return message; }
    const std::string& component14() const { return dataPayment; }

    // A new record of the 14 values; the top bar given is shared, not duplicated.
    ConfigurationImpl copy(std::string tokenSession, std::string idOpen,
                           std::shared_ptr<TopBarImpl> topBar, TabBarImpl tabBar,
                           ProfileInformationImpl profileInformation,
                           std::vector<ResourcesImpl> resourceAccess,
                           std::vector<std::string> functionalAccess,
                           std::vector<ExposedFunctionalitiesImpl> exposedFunctionalities,
                           std::vector<std::string> applicationRelated, std::string url,
                           std::string icon, std::string iconMime, std::string message,
                           std::string dataPayment) const {
        return ConfigurationImpl(
            std::move(tokenSession), std::move(idOpen), std::move(topBar), std::move(tabBar),
            std::move(profileInformation), std::move(resourceAccess), std::move(functionalAccess),
            std::move(exposedFunctionalities), std::move(applicationRelated), std::move(url),
            std::move(icon), std::move(iconMime), std::move(message), std::move(dataPayment));
    }

    // The 14 fields pairwise equal in declared order (the top bar by identity).
    bool operator==(const ConfigurationImpl& other) const;
    // From the hash of `tokenSession`, 31 × the running value + each next field's hash, in 32
    // bits; the top bar gives its identity number.
    std::int32_t hashCode() const;
    // "ConfigurationImpl(tokenSession=..., idOpen=..., topBar=<object text>, tabBar=TabBarImpl(
    // ...), ..., dataPayment=...)", texts as they are.
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();
};

// The record interfaces: a reader that only reads takes these names; the members are the
// properties.
using Configuration = ConfigurationImpl;
using ConfigurationImplCompanion = foundation::RecordCompanion<ConfigurationImpl>;

}  // namespace tarvo::viewframe

extern template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ConfigurationImpl>;
extern template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ConfigurationImpl>;

// The launch configuration and its records under their exported names.
using SDKTOVMABEConfigurationImpl = tarvo::viewframe::ConfigurationImpl;
using SDKTOVMABEConfiguration = tarvo::viewframe::Configuration;
using SDKTOVMABETopBar = tarvo::viewframe::TopBar;
using SDKTOVMABETabBar = tarvo::viewframe::TabBar;
using SDKTOVMABEProfileInformation = tarvo::viewframe::ProfileInformation;
using SDKTOVMABEResources = tarvo::viewframe::Resources;
using SDKTOVMABEExposedFunctionalities = tarvo::viewframe::ExposedFunctionalities;

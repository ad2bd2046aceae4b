#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The catalogue entry of one micro-app. Six fields travel in JSON (the backend's and the
// host's application lists); the other fifteen live only in memory and in the store, so
// nothing a backend sends can set them.
struct AppImpl : record::Value<AppImpl> {
    std::string id;
    std::string physicalId;  // organisation whose list the entry was fetched for
    std::string name;
    std::string logo;
    std::string url;
    std::string status;  // "opening", "onShow", "open", "closed"
    bool embedded = false;
    bool installed = true;
    // The last launch configuration received, piece by piece as JSON texts.
    std::string topBar;
    std::string tabBar;
    std::string exposedFunctionalities;
    std::string profileInformation;
    std::string resourceAccess;
    std::string applicationRelated;
    std::string functionalAccess;
    std::string idOpen;
    std::string icon;
    std::string iconMime;
    std::string category;
    std::string hash;
    std::string data;  // micro-front configuration data (base64)

    AppImpl() = default;
    AppImpl(std::string id, std::string name) : id(std::move(id)), name(std::move(name)) {}

    static constexpr auto fields() {
        using record::optional;
        using record::stored;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.AppImpl",
                              record::required("id", &AppImpl::id),
                              stored("physicalId", &AppImpl::physicalId),
                              record::required("name", &AppImpl::name),
                              optional("logo", &AppImpl::logo),
                              optional("url", &AppImpl::url),
                              stored("status", &AppImpl::status),
                              stored("embedded", &AppImpl::embedded),
                              optional("installed", &AppImpl::installed),
                              stored("topBar", &AppImpl::topBar),
                              stored("tabBar", &AppImpl::tabBar),
                              stored("exposedFunctionalities", &AppImpl::exposedFunctionalities),
                              stored("profileInformation", &AppImpl::profileInformation),
                              stored("resourceAccess", &AppImpl::resourceAccess),
                              stored("applicationRelated", &AppImpl::applicationRelated),
                              stored("functionalAccess", &AppImpl::functionalAccess),
                              stored("idOpen", &AppImpl::idOpen),
                              stored("icon", &AppImpl::icon),
                              stored("iconMime", &AppImpl::iconMime),
                              optional("category", &AppImpl::category),
                              stored("hash", &AppImpl::hash),
                              stored("data", &AppImpl::data));
    }
};

}  // namespace tarvo::appmanagement

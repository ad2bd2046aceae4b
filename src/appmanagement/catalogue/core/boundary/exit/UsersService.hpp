#pragma once

#include <string>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"
#include "appmanagement/model/core/domain/ApplicationList.hpp"
#include "appmanagement/model/core/domain/BasicConfiguration.hpp"
#include "appmanagement/model/core/domain/Configuration.hpp"
#include "appmanagement/model/core/domain/DataConfigurationBase64.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "foundation/rx/Observable.hpp"

namespace tarvo::appmanagement {

// The catalogue backend, as the use cases see it.
//
// Every operation is called on the main thread (another thread gets a Failure thrown and
// nothing is sent), returns its stream at once and emits exactly one value on it in a later
// turn of the main queue: the backend's answer, or a fallback value when the request failed.
// No stream is ever failed or completed. A "cold" stream keeps the value for its first
// observer, whenever it subscribes; a "hot" one gives it only to the observers subscribed when
// it comes, so subscribe before returning to the main queue.
class UsersService {
  public:
    UsersService() = default;
    UsersService(const UsersService&) = delete;
    UsersService& operator=(const UsersService&) = delete;
    virtual ~UsersService() = default;

    // Cold. The launch configuration carrying the backend's hash; the empty configuration on
    // failure.
    virtual foundation::rx::Observable<Configuration> getAppConfiguration(
        const std::string& idApp, const std::string& hash, const std::string& token) = 0;
    // Cold. The micro-front configuration; id, hash and data empty on failure.
    virtual foundation::rx::Observable<DataConfigurationBase64> getConfiguration(
        const std::string& idApp, const std::string& hash) = 0;
    // Hot. The store-page details; the empty record on failure.
    virtual foundation::rx::Observable<BasicConfiguration> getBasicConfiguration(
        const std::string& idConfiguration) = 0;
    // Cold. The apps of a user within an organization; empty on failure. A list answered with
    // the same bytes as the list read last is that same list (its records read once).
    virtual foundation::rx::Observable<ApplicationList> getAppsList(
        const std::string& userId, const std::string& organizationId, const std::string& token) = 0;
    // Hot. The same list as the backend's raw text; "Error:   " and the reason on failure.
    virtual foundation::rx::Observable<std::string> getAppsListString(
        const std::string& userId) = 0;
    // Cold. Whether the installation succeeded, with the backend's reason when it did not.
    virtual foundation::rx::Observable<ResponseBoolean> installApplication(
        const std::string& userId, const std::string& idApp, const std::string& token) = 0;
    // Cold. The apps a user has installed within an organization; empty on failure.
    virtual foundation::rx::Observable<std::vector<App>> getAllAppsList(
        const std::string& userId, const std::string& organizationId, const std::string& token) = 0;
    // Hot. An organization's apps that are not default; empty on failure.
    virtual foundation::rx::Observable<std::vector<App>> getAllApplicationsListByOrganizationId(
        const std::string& organizationId) = 0;
    // Cold. An organization's default apps; empty on failure. Reuses the list read last as
    // getAppsList does.
    virtual foundation::rx::Observable<ApplicationList> getDefaultAppsList(
        const std::string& organizationId) = 0;
};

}  // namespace tarvo::appmanagement

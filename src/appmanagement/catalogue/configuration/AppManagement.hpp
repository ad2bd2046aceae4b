/*
 * Declares the one object through which callers reach the catalogue's use cases. It holds the
 * environment from construction on and a shared pointer to the use cases, which create or
 * setAppManagement fills; the private guard tests that pointer before each forwarded operation.
 * Results arrive later through a Single, but the guard's failure is thrown straight from the call.
 * Most parameters are plain strings whose order differs between operations, so check the signature
 * at each call.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appmanagement/catalogue/configuration/CatalogueEnvironment.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"

namespace tarvo::appmanagement {

// The catalogue facade: `create` wires the use cases over the open database, and every other
// operation forwards to them unchanged. Before `create` every operation throws
// "Error!!! AppManagement: Ejecute la función create". Main thread only.
class AppManagement {
  public:
    // Shortens the signatures below; it is the same type as foundation::rx::Single, so callers can
    // use either name.
    template <class T>
    using Single = foundation::rx::Single<T>;

    explicit AppManagement(CatalogueEnvironment environment);
    // Not copyable, so two facades can't end up sharing use cases by accident; share the facade
    // itself through a pointer.
    AppManagement(const AppManagement&) = delete;
    AppManagement& operator=(const AppManagement&) = delete;

    // Builds the backend client, the JSON writer, the repository, the bus client and the
    // secure state store, then the use cases over them. A failure leaves the facade as it was.
    void create(std::shared_ptr<Database> database);

    // Null until create or the setter has run. The result refers to the member, so it shows a
    // later replacement; copy the shared_ptr to keep the present use cases alive.
    const std::shared_ptr<ApplicationsService>& appManagement() const { return appManagement_; }
    // Installs ready-made use cases without create and without touching the environment. Passing
    // null brings back the state in which every operation throws.
    void setAppManagement(std::shared_ptr<ApplicationsService> useCases) {
        appManagement_ = std::move(useCases);
    }

    // useCache goes to the use cases as given; the facade itself caches no list.
    Single<ApplicationList> getApplications(const std::string& userId,
                                            const std::string& organizationId, bool useCache);
    Single<BasicConfiguration> getBasicConfiguration(const std::string& idApp);
    Single<std::vector<App>> getAllApplications(const std::string& userId,
                                                const std::string& organizationId);
    Single<std::vector<App>> getAllApplicationsByOrganizationId(const std::string& organizationId);
    Single<ApplicationList> getDefaultApplications(const std::string& organizationId,
                                                   bool useCache);
    Single<std::string> getApplicationsString(const std::string& userId);
    Single<ResponseBoolean> installApplication(const std::string& userId, const std::string& idApp);
    Single<Configuration> openApplication(const std::string& idApp);
    Single<ResponseBoolean> openMicroFront(const std::string& idApp);
    Single<BootInformation> bootInformation(const std::vector<std::string>& profileFields,
                                            const std::vector<Resources>& resources,
                                            const std::string& idApp);
    // The application id comes last here and in bootInformation, but first in the validate
    // operations.
    Single<BootInformation> getBootInformation(const std::string& trigger,
                                               const std::string& idApp);
    Single<ResponseBoolean> closeApplication(const std::string& idApp);
    Single<ResponseBoolean> validateFunctionalAccess(const std::string& idApp,
                                                     const std::string& functionalAccess);
    // Functionality id first, application id second; the validation below takes them the other way
    // round.
    Single<std::vector<App>> getExposedFunctionalities(const std::string& idExposedFunctionalities,
                                                       const std::string& idApp);
    Single<ResponseBoolean> validateExposedFunctionalities(
        const std::string& idApp, const std::string& idExposedFunctionalities);
    Single<ResponseBoolean> setIdOpenApplication(const std::string& idApp,
                                                 const std::string& idOpen);
    Single<ResponseBoolean> validateApplicationRelated(const std::string& idApp,
                                                       const std::string& idRelatedApp);
    Single<ResponseBoolean> validateResources(const std::string& idApp,
                                              const std::string& idResources);
    Single<ResponseBoolean> setState(const std::string& idState, const std::string& state);
    Single<std::string> getState(const std::string& idState);
    Single<ResponseBoolean> setStateEncrypted(const std::string& idState, const std::string& state);
    Single<std::string> getStateEncrypted(const std::string& idState);
    Single<ResponseBoolean> addFavorites(const RecordMA& record);
    Single<ResponseBoolean> removeFavorites(const RecordMA& record);
    // Application id first, then user id, as in getRecent; installApplication takes the user id
    // first.
    Single<std::vector<RecordMA>> getFavorites(const std::string& idApp, const std::string& userId,
                                               std::int32_t limit);
    Single<ResponseBoolean> addRecent(const RecordMA& record);
    Single<ResponseBoolean> removeRecent(const RecordMA& record);
    Single<std::vector<RecordMA>> getRecent(const std::string& idApp, const std::string& userId,
                                            std::int32_t limit);

  private:
    // The creation guard: the use cases, or the failure that `create` has not run.
    ApplicationsService& validate() const;

    // Read by create and not consumed by it, so create can run again with the same settings and
    // services.
    CatalogueEnvironment environment_;
    // Held by the interface type, which lets the setter accept another implementation; null means
    // not created.
    std::shared_ptr<ApplicationsService> appManagement_;
};

}  // namespace tarvo::appmanagement

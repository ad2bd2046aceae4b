#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "appmanagement/catalogue/core/boundary/enter/ApplicationsService.hpp"
#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryEncryptedService.hpp"
#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryService.hpp"
#include "appmanagement/catalogue/core/boundary/exit/AppsTransformationService.hpp"
#include "appmanagement/catalogue/core/boundary/exit/EventBusService.hpp"
#include "appmanagement/catalogue/core/boundary/exit/UsersService.hpp"

namespace tarvo::appmanagement {

// The catalogue's use cases over their five exit ports. Everything runs on the main thread;
// the object keeps no state of its own beyond the ports (every operation reads and writes
// through them), but for the gathered boot-information bundles waiting for their page: they
// hold the session token and the user's identity data, so they wait in memory, where no state
// topic can read them.
//
// The operations live in one source file per concern: validations, state, favourites and
// recents, lists, opening and closing, boot information and installation.
class ApplicationsUserHistory final : public ApplicationsService {
  public:
    // Text prefixes of the catalogue's keys.
    static constexpr const char* PREFIX_BASIC_CONFIGURATION = "basicConfiguration-";
    static constexpr const char* PREFIX_MA_ON_SHOW = "maOnshow-";
    static constexpr const char* PREFIX_MA_BOOT_INFO = "maWithBI-";
    static constexpr const char* PREFIX_APPS_HASH = "appHash-";
    static constexpr const char* PREFIX_DEFAULT_APPS_HASH = "defaultAppHash-";

    ApplicationsUserHistory(std::shared_ptr<UsersService> usersService,
                            std::shared_ptr<AppsTransformationService> appTransformationService,
                            std::shared_ptr<AppsRepositoryService> appsRepositoryService,
                            std::shared_ptr<EventBusService> busService,
                            std::shared_ptr<AppsRepositoryEncryptedService>
                                appsRepositoryEncryptedService);

    // Lists and list caches.
    Observable<ApplicationList> getApplications(const std::string& userId,
                                                const std::string& organizationId,
                                                bool useCache) override;
    Observable<ApplicationList> getDefaultApplications(const std::string& organizationId,
                                                       bool useCache) override;
    Observable<std::vector<App>> getAllApplications(const std::string& userId,
                                                    const std::string& organizationId) override;
    Observable<std::vector<App>> getAllApplicationsByOrganizationId(
        const std::string& organizationId) override;
    Observable<std::string> getApplicationsString(const std::string& userId) override;

    // Installation.
    Single<ResponseBoolean> installApplication(const std::string& userId,
                                               const std::string& idApp) override;

    // Opening and closing.
    Single<Configuration> openApplication(const std::string& idApp) override;
    Single<ResponseBoolean> openMicrofront(const std::string& idApp) override;
    Single<BasicConfiguration> getConfiguration(const std::string& idApp) override;
    Single<ResponseBoolean> closeApplication(const std::string& idApp) override;
    Single<ResponseBoolean> setIdOpenApplication(const std::string& idApp,
                                                 const std::string& idOpen) override;

    // Validations and exposed functionalities.
    Single<ResponseBoolean> validateFunctionalAccess(const std::string& idApp,
                                                     const std::string& functionalAccess) override;
    Single<std::vector<App>> getExposedFunctionalities(const std::string& idExposedFunctionalities,
                                                       const std::string& idApp) override;
    Single<ResponseBoolean> validateExposedFunctionalities(
        const std::string& idApp, const std::string& idExposedFunctionalities) override;
    Single<ResponseBoolean> validateApplicationRelated(const std::string& idApp,
                                                       const std::string& idRelatedApp) override;
    Single<ResponseBoolean> validateResources(const std::string& idApp,
                                              const std::string& idResources) override;

    // Boot information.
    Single<BootInformation> applicationBootInformation(const std::vector<std::string>& profileFields,
                                                       const std::vector<Resources>& resources,
                                                       const std::string& idApp) override;
    Single<BootInformation> getBootInformation(const std::string& trigger,
                                               const std::string& idApp) override;

    // Plain and secure state.
    Single<ResponseBoolean> setState(const std::string& idState, const std::string& state) override;
    Single<std::string> getState(const std::string& idState) override;
    Single<ResponseBoolean> deleteState(const std::string& idState) override;
    Single<ResponseBoolean> setStateEncrypted(const std::string& idState,
                                              const std::string& state) override;
    Single<std::string> getStateEncrypted(const std::string& idState) override;

    // The repository's own row operations, answered at once.
    ResponseBoolean insert(const App& app) override;
    App get(const App& app) override;

    // Favourite and recent records.
    Single<ResponseBoolean> addFavorites(RecordMA record) override;
    Single<ResponseBoolean> removeFavorites(RecordMA record) override;
    Single<std::vector<RecordMA>> getFavorites(const std::string& idApp, const std::string& userId,
                                               std::int32_t limit) override;
    Single<ResponseBoolean> addRecent(RecordMA record) override;
    Single<ResponseBoolean> removeRecent(RecordMA record) override;
    Single<std::vector<RecordMA>> getRecent(const std::string& idApp, const std::string& userId,
                                            std::int32_t limit) override;

    const std::shared_ptr<UsersService>& usersService() const { return usersService_; }
    const std::shared_ptr<AppsTransformationService>& appTransformationService() const {
        return appTransformationService_;
    }
    const std::shared_ptr<AppsRepositoryService>& appsRepositoryService() const {
        return appsRepositoryService_;
    }
    const std::shared_ptr<EventBusService>& busService() const { return busService_; }
    const std::shared_ptr<AppsRepositoryEncryptedService>& appsRepositoryEncryptedService() const {
        return appsRepositoryEncryptedService_;
    }

  private:
    // The message of a command on an application the store does not hold.
    static constexpr const char* kNotFound = "No se encontró la aplicación.";

    // The result of a command, without data or url; its message is one of the library's own.
    static ResponseBoolean setResponseBoolean(bool status, const char* message);

    // A list column of a stored application: "" (the column's default, before a launch
    // configuration was cached) reads as an empty list; other unreadable text throws.
    std::vector<std::string> storedStringList(const std::string& json) const;

    bool appWithExposedFunctionalities(const App& app, const std::string& idExposedFunctionalities);
    bool appWithExposedFunctionalitiesByOriginApp(const App& app,
                                                  const std::string& idExposedFunctionalities,
                                                  const std::vector<std::string>& relatedIds,
                                                  const std::string& idApp);
    static bool isResourceAccess(const std::vector<Resources>& resources,
                                 const std::string& idResources);

    // "" when the fields that adding (or removing) needs are all present, else the message.
    static const char* validateRecord(const RecordMA& record, bool adding);
    // `operation` names the first log line; nullptr prints none.
    Single<ResponseBoolean> addRecord(RecordMA record, const char* type, const char* operation,
                                      const char* failureMessage);
    Single<ResponseBoolean> removeRecord(RecordMA record, const char* type, const char* operation,
                                         const char* failureMessage);
    Single<std::vector<RecordMA>> selectRecords(const char* operation, const std::string& idApp,
                                                const std::string& userId, std::int32_t limit,
                                                const char* type);

    // The configuration with its open id, url and application id set.
    Configuration proccessConfiguration(const std::string& status, Configuration configuration,
                                        const std::string& idOpen, const std::string& url,
                                        const std::string& idApp);

    std::shared_ptr<UsersService> usersService_;
    std::shared_ptr<AppsTransformationService> appTransformationService_;
    std::shared_ptr<AppsRepositoryService> appsRepositoryService_;
    std::shared_ptr<EventBusService> busService_;
    std::shared_ptr<AppsRepositoryEncryptedService> appsRepositoryEncryptedService_;
    // Gathered bundles not yet delivered, by PREFIX_MA_BOOT_INFO + idApp; a later launch of the
    // same micro-app replaces its bundle, a delivery removes it.
    std::unordered_map<std::string, std::string> bootBundles_;
    // The backend's configuration printed last, with its line's form: a micro-app opened again
    // and again while its configuration is unchanged receives the same answer (its hash alone),
    // masked for its line once.
    struct PrintedConfiguration {
        Configuration received;
        platform::ShownValue shown;
    };
    std::optional<PrintedConfiguration> lastPrinted_;

    // Lists, opening, boot information and installation.
    // The row as it is now; the one read before when it is gone.
    App currentRow(const std::string& idApp, const App& readBefore);
    // "tengo conf openApplication::: " and the backend's configuration.
    void printReceived(const Configuration& received);
    // The answer of an open once the backend's configuration came, from the row as it is now.
    Configuration openedConfiguration(const std::string& idApp, const App& read,
                                      const Configuration& received);
    // The launch configuration cached in the row; columns with nothing cached read as defaults.
    Configuration configurationFromRow(const App& row) const;
};

}  // namespace tarvo::appmanagement

/*
 * Sets out, as pure virtual calls, what the catalogue does for its apps: listing, installing,
 * opening and closing them, checking access, gathering boot data, and keeping states, favourites
 * and recents. Results travel on a Single or an Observable, except for insert and get, which
 * return them directly. Ids are plain strings throughout, so the compiler does not notice two
 * arguments in the wrong order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"
#include "appmanagement/model/core/domain/ApplicationList.hpp"
#include "appmanagement/model/core/domain/BasicConfiguration.hpp"
#include "appmanagement/model/core/domain/BootInformation.hpp"
#include "appmanagement/model/core/domain/Configuration.hpp"
#include "appmanagement/model/core/domain/RecordMA.hpp"
#include "appmanagement/model/core/domain/Resources.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "foundation/rx/Observable.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::appmanagement {

// The catalogue's use cases as the facade calls them, on the main thread. A business failure
// is a ResponseBoolean with status false and a message, never a failed stream; a stream fails
// only when a stored text cannot be read.
class ApplicationsService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;
    template <class T>
    using Observable = foundation::rx::Observable<T>;

    // Declared explicitly because the deleted copy constructor below suppresses the implicit
    // default one.
    ApplicationsService() = default;
    // Also keeps implementations from being copied by default, and no implicit move is declared in
    // its place.
    ApplicationsService(const ApplicationsService&) = delete;
    ApplicationsService& operator=(const ApplicationsService&) = delete;
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~ApplicationsService() = default;

    // Application lists: each stream gives one value, possibly after the call returns. The
    // two cached lists travel shared, with the text they are answered as when it is known.
    virtual Observable<ApplicationList> getApplications(const std::string& userId,
                                                        const std::string& organizationId,
                                                        bool useCache) = 0;
    virtual Observable<ApplicationList> getDefaultApplications(const std::string& organizationId,
                                                               bool useCache) = 0;
    // This list and the next come as plain records rather than an ApplicationList, so they bring
    // no ready text and the caller has to write the JSON.
    virtual Observable<std::vector<App>> getAllApplications(const std::string& userId,
                                                            const std::string& organizationId) = 0;
    virtual Observable<std::vector<App>> getAllApplicationsByOrganizationId(
        const std::string& organizationId) = 0;
    // Gives text alone, so a caller that needs App records has to parse it.
    virtual Observable<std::string> getApplicationsString(const std::string& userId) = 0;

    // A refusal reaches the success callback, so callers must test status;
    // CatalogueTopic::commandAnswer turns a false one into an error answer.
    virtual Single<ResponseBoolean> installApplication(const std::string& userId,
                                                       const std::string& idApp) = 0;
    // Configuration is not a ResponseBoolean, so a refusal has to travel inside it;
    // AppsTransformationService::getConfigurationFail builds one that is empty except for its
    // message.
    virtual Single<Configuration> openApplication(const std::string& idApp) = 0;
    // The result can carry more than a status: responseBooleanToJson also writes its url and data.
    virtual Single<ResponseBoolean> openMicrofront(const std::string& idApp) = 0;
    virtual Single<BasicConfiguration> getConfiguration(const std::string& idApp) = 0;
    virtual Single<ResponseBoolean> closeApplication(const std::string& idApp) = 0;

    virtual Single<ResponseBoolean> validateFunctionalAccess(
        const std::string& idApp, const std::string& functionalAccess) = 0;
    // Takes idApp last, while the neighbouring checks take it first; swapped arguments still
    // compile.
    virtual Single<std::vector<App>> getExposedFunctionalities(
        const std::string& idExposedFunctionalities, const std::string& idApp) = 0;
    virtual Single<ResponseBoolean> validateExposedFunctionalities(
        const std::string& idApp, const std::string& idExposedFunctionalities) = 0;
    virtual Single<ResponseBoolean> setIdOpenApplication(const std::string& idApp,
                                                         const std::string& idOpen) = 0;
    // The order gives the direction: idApp is the app being checked and idRelatedApp the one it is
    // checked against.
    virtual Single<ResponseBoolean> validateApplicationRelated(const std::string& idApp,
                                                               const std::string& idRelatedApp) = 0;
    virtual Single<ResponseBoolean> validateResources(const std::string& idApp,
                                                      const std::string& idResources) = 0;

    // The profile fields and resources match the arguments of
    // EventBusService::applicationBootInformation, whose value may come after the call returns, so
    // callers must be ready for a pending Single.
    virtual Single<BootInformation> applicationBootInformation(
        const std::vector<std::string>& profileFields, const std::vector<Resources>& resources,
        const std::string& idApp) = 0;
    virtual Single<BootInformation> getBootInformation(const std::string& trigger,
                                                       const std::string& idApp) = 0;

    virtual Single<ResponseBoolean> setState(const std::string& idState,
                                             const std::string& state) = 0;
    // The store answers an unknown id with the empty text, so a missing state and a stored empty
    // one look the same.
    virtual Single<std::string> getState(const std::string& idState) = 0;
    virtual Single<ResponseBoolean> deleteState(const std::string& idState) = 0;
    // The exit ports keep encrypted texts outside the database that holds plain state, so the same
    // idState can name one entry in each.
    virtual Single<ResponseBoolean> setStateEncrypted(const std::string& idState,
                                                      const std::string& state) = 0;
    virtual Single<std::string> getStateEncrypted(const std::string& idState) = 0;

    virtual ResponseBoolean insert(const App& app) = 0;
    // The return type has no separate "not found" value; the store's own get marks a missing app
    // with an empty id.
    virtual App get(const App& app) = 0;

    // Taken by value, so an implementation can change or move its copy without touching the
    // caller's record.
    virtual Single<ResponseBoolean> addFavorites(RecordMA record) = 0;
    virtual Single<ResponseBoolean> removeFavorites(RecordMA record) = 0;
    // In the store's selectRecordMA a negative limit means all records, otherwise at most that
    // many, newest first: of five records, 2 gives the two newest and -1 gives all five.
    virtual Single<std::vector<RecordMA>> getFavorites(const std::string& idApp,
                                                       const std::string& userId,
                                                       std::int32_t limit) = 0;
    virtual Single<ResponseBoolean> addRecent(RecordMA record) = 0;
    virtual Single<ResponseBoolean> removeRecent(RecordMA record) = 0;
    // The store selects records by type as well, but no type is passed here or in getFavorites, so
    // the implementation has to supply the one that keeps the two lists apart.
    virtual Single<std::vector<RecordMA>> getRecent(const std::string& idApp,
                                                    const std::string& userId,
                                                    std::int32_t limit) = 0;
};

}  // namespace tarvo::appmanagement

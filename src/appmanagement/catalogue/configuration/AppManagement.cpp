/*
 * Puts the catalogue's use cases behind one object. create builds the services from the stored
 * environment and the given database, and keeps the use cases made from them; validate is the gate
 * each operation passes on its way there. Five reads (four lists and the applications text) go
 * through firstOf, which turns a stream into one value; the other operations hand on the Single
 * they receive. The use-case pointer is the one state that changes, so it has to be set before an
 * operation runs.
 */
#include "appmanagement/catalogue/configuration/AppManagement.hpp"

#include "appmanagement/catalogue/periphery/service/BusService.hpp"
#include "appmanagement/catalogue/periphery/service/JsonDeserializerService.hpp"
#include "appmanagement/catalogue/periphery/service/SivlanService.hpp"
#include "appmanagement/store/service/AppsRepositoryEncryptedServiceImpl.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "platform/Clock.hpp"

namespace tarvo::appmanagement {

namespace rx = foundation::rx;

namespace {

// The first value of a list source, as a single-value stream.
template <class T>
rx::Single<T> firstOf(const rx::Observable<T>& source) {
    // The single exists before its value does: the emitter is the side that settles it, the single
    // the side the caller gets.
    auto [single, emitter] = rx::Single<T>::pending();
    // Subscribes at once, not when the caller subscribes to the single, so a source that emits
    // synchronously has reached the emitter before the return. Each handler holds its own copy of
    // the emitter because it can run after this function has ended. The source has to emit or
    // fail: no handler is passed for a completion without a value.
    source.subscribe([emitter](const T& value) { emitter.onSuccess(value); },
                     [emitter](const foundation::Failure& failure) { emitter.onError(failure); });
    return single;
}

}  // namespace

// Only stores the environment; until create runs the use-case pointer stays null and validate
// throws.
AppManagement::AppManagement(CatalogueEnvironment environment)
    : environment_(std::move(environment)) {}

// Everything is built in locals and the member is assigned last, which is what keeps the old use
// cases in place when a step throws. A second successful run replaces them.
void AppManagement::create(std::shared_ptr<Database> database) {
    auto dispatcher = std::make_shared<ApplicationDispatcher>(environment_.mainQueue);
    auto users =
        std::make_shared<SivlanService>(environment_.httpClient, dispatcher, environment_.config);
    // Without a clock in the environment the default constructor is used, so a null clock is never
    // passed on.
    auto json = environment_.clock ? std::make_shared<JsonDeserializerService>(environment_.clock)
                                   : std::make_shared<JsonDeserializerService>();
    // The handle is copied here, not moved, because the encrypted service below needs it too; both
    // work over the same open database.
    auto repository = std::make_shared<SQLiterAppsRepositoryService>(database);
    auto bus = std::make_shared<BusService>();
    auto encrypted =
        std::make_shared<AppsRepositoryEncryptedServiceImpl>(database, environment_.keychain);
    appManagement_ =
        std::make_shared<ApplicationsUserHistory>(users, json, repository, bus, encrypted);
}

// Fails by throwing from the call itself, not through a Single's error, so an error handler on the
// Single doesn't see it. The reference is borrowed from appManagement_: use it at once and don't
// store it, as create or setAppManagement can replace the object behind it.
ApplicationsService& AppManagement::validate() const {
    if (!appManagement_) {
        throw foundation::Failure("Error!!! AppManagement: Ejecute la función create");
    }
    return *appManagement_;
}

// validate runs before firstOf is entered, so without use cases the call throws with nothing
// subscribed and no single left pending. The same holds for the other reads that use firstOf.
rx::Single<ApplicationList> AppManagement::getApplications(const std::string& userId,
                                                           const std::string& organizationId,
                                                           bool useCache) {
    return firstOf(validate().getApplications(userId, organizationId, useCache));
}

// The use case is named getConfiguration; openApplication is the operation that returns the full
// Configuration type.
rx::Single<BasicConfiguration> AppManagement::getBasicConfiguration(const std::string& idApp) {
    return validate().getConfiguration(idApp);
}

rx::Single<std::vector<App>> AppManagement::getAllApplications(const std::string& userId,
                                                               const std::string& organizationId) {
    return firstOf(validate().getAllApplications(userId, organizationId));
}

rx::Single<std::vector<App>> AppManagement::getAllApplicationsByOrganizationId(
    const std::string& organizationId) {
    return firstOf(validate().getAllApplicationsByOrganizationId(organizationId));
}

rx::Single<ApplicationList> AppManagement::getDefaultApplications(
    const std::string& organizationId, bool useCache) {
    return firstOf(validate().getDefaultApplications(organizationId, useCache));
}

rx::Single<std::string> AppManagement::getApplicationsString(const std::string& userId) {
    return firstOf(validate().getApplicationsString(userId));
}

rx::Single<ResponseBoolean> AppManagement::installApplication(const std::string& userId,
                                                              const std::string& idApp) {
    return validate().installApplication(userId, idApp);
}

rx::Single<Configuration> AppManagement::openApplication(const std::string& idApp) {
    return validate().openApplication(idApp);
}

rx::Single<ResponseBoolean> AppManagement::openMicroFront(const std::string& idApp) {
    return validate().openMicrofront(idApp);
}

// Maps to applicationBootInformation, whereas getBootInformation, which takes a trigger, maps to
// the use case of its own name.
rx::Single<BootInformation> AppManagement::bootInformation(
    const std::vector<std::string>& profileFields, const std::vector<Resources>& resources,
    const std::string& idApp) {
    return validate().applicationBootInformation(profileFields, resources, idApp);
}

rx::Single<BootInformation> AppManagement::getBootInformation(const std::string& trigger,
                                                              const std::string& idApp) {
    return validate().getBootInformation(trigger, idApp);
}

rx::Single<ResponseBoolean> AppManagement::closeApplication(const std::string& idApp) {
    return validate().closeApplication(idApp);
}

rx::Single<ResponseBoolean> AppManagement::validateFunctionalAccess(
    const std::string& idApp, const std::string& functionalAccess) {
    return validate().validateFunctionalAccess(idApp, functionalAccess);
}

// Takes the functionality id first and the application id second, the reverse of
// validateExposedFunctionalities. Both are strings, so swapped arguments still compile.
rx::Single<std::vector<App>> AppManagement::getExposedFunctionalities(
    const std::string& idExposedFunctionalities, const std::string& idApp) {
    return validate().getExposedFunctionalities(idExposedFunctionalities, idApp);
}

rx::Single<ResponseBoolean> AppManagement::validateExposedFunctionalities(
    const std::string& idApp, const std::string& idExposedFunctionalities) {
    return validate().validateExposedFunctionalities(idApp, idExposedFunctionalities);
}

rx::Single<ResponseBoolean> AppManagement::setIdOpenApplication(const std::string& idApp,
                                                                const std::string& idOpen) {
    return validate().setIdOpenApplication(idApp, idOpen);
}

rx::Single<ResponseBoolean> AppManagement::validateApplicationRelated(
    const std::string& idApp, const std::string& idRelatedApp) {
    return validate().validateApplicationRelated(idApp, idRelatedApp);
}

rx::Single<ResponseBoolean> AppManagement::validateResources(const std::string& idApp,
                                                             const std::string& idResources) {
    return validate().validateResources(idApp, idResources);
}

rx::Single<ResponseBoolean> AppManagement::setState(const std::string& idState,
                                                    const std::string& state) {
    return validate().setState(idState, state);
}

rx::Single<std::string> AppManagement::getState(const std::string& idState) {
    return validate().getState(idState);
}

rx::Single<ResponseBoolean> AppManagement::setStateEncrypted(const std::string& idState,
                                                             const std::string& state) {
    return validate().setStateEncrypted(idState, state);
}

rx::Single<std::string> AppManagement::getStateEncrypted(const std::string& idState) {
    return validate().getStateEncrypted(idState);
}

rx::Single<ResponseBoolean> AppManagement::addFavorites(const RecordMA& record) {
    return validate().addFavorites(record);
}

rx::Single<ResponseBoolean> AppManagement::removeFavorites(const RecordMA& record) {
    return validate().removeFavorites(record);
}

// The application id comes before the user id, unlike installApplication. The limit is passed on
// unchecked, zero and negative values included.
rx::Single<std::vector<RecordMA>> AppManagement::getFavorites(const std::string& idApp,
                                                              const std::string& userId,
                                                              std::int32_t limit) {
    return validate().getFavorites(idApp, userId, limit);
}

rx::Single<ResponseBoolean> AppManagement::addRecent(const RecordMA& record) {
    return validate().addRecent(record);
}

rx::Single<ResponseBoolean> AppManagement::removeRecent(const RecordMA& record) {
    return validate().removeRecent(record);
}

rx::Single<std::vector<RecordMA>> AppManagement::getRecent(const std::string& idApp,
                                                           const std::string& userId,
                                                           std::int32_t limit) {
    return validate().getRecent(idApp, userId, limit);
}

}  // namespace tarvo::appmanagement

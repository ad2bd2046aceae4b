/*
 * Connects the catalogue facade to the bus. initAppManagementBus builds the facade, then
 * subscribes one handler per topic; a request then goes from the bus to its handler, on to the
 * facade, and back as a response message. command holds the shape shared by topics that answer
 * with a status: log, call, log the result, run the success hook, answer.
 */
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"

#include <utility>

#include "bus/service/Bus.hpp"
#include "platform/SettingWarnings.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// organization_ is declared before environment_, so it is initialized first and reads the
// configuration before the move empties it. Swapping the two declarations would break this.
AppManagementBus::AppManagementBus(CatalogueEnvironment environment)
    : organization_(environment.config.organizationId), environment_(std::move(environment)) {}

// Tests the adapter's own pointer, but with the same text as the facade's guard, so the message
// alone doesn't tell which of the two failed.
AppManagement& AppManagementBus::facade() const {
    if (!appManagement_) {
        throw foundation::Failure("Error!!! AppManagement: Ejecute la función create");
    }
    return *appManagement_;
}

// The adapter must already be owned by a shared_ptr, or shared_from_this() throws
// std::bad_weak_ptr before a topic is registered.
void AppManagementBus::initAppManagementBus(std::shared_ptr<Database> database) {
    using platform::Setting;
    platform::warnAboutEmptySettings(environment_.config, "the catalogue",
                                     {Setting::ApiGatewayKey, Setting::OrganizationId});
    // Built in a local and published only once create has succeeded, so a throw leaves
    // appManagement_ unchanged.
    auto facade = std::make_shared<AppManagement>(environment_);
    facade->create(std::move(database));
    appManagement_ = std::move(facade);

    using Handler = Single (AppManagementBus::*)(const Request&);
    // A new topic needs one row here and a handler of the Handler signature. Topic and method
    // names can differ: "VALIDATE_RESOURCES_ACCESS" runs validateResources.
    static constexpr std::pair<const char*, Handler> kTopics[] = {
        {"GET_APPLICATIONS", &AppManagementBus::getApplications},
        {"IS_APPS_UPDATE", &AppManagementBus::isAppsUpdate},
        {"GET_ALL_APPLICATIONS", &AppManagementBus::getAllApplications},
        {"GET_APPLICATIONS_STRING", &AppManagementBus::getApplicationsString},
        {"OPEN_APPLICATION", &AppManagementBus::openApplication},
        {"OPEN_MICROFRONT", &AppManagementBus::openMicrofront},
        {"INSTALL_APPLICATION", &AppManagementBus::installApplication},
        {"GET_BASIC_CONFIGURATION", &AppManagementBus::getBasicConfiguration},
        {"BOOT_INFORMATION", &AppManagementBus::bootInformation},
        {"SEND_BOOT_INFORMATION", &AppManagementBus::sendBootInformation},
        {"CLOSE_APPLICATION", &AppManagementBus::closeApplication},
        {"VALIDATE_FUNCTIONAL_ACCESS", &AppManagementBus::validateFunctionalAccess},
        {"GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES",
         &AppManagementBus::getApplicationsWithExposedFunctionalities},
        {"VALIDATE_EXPOSED_FUNCTIONALITIES", &AppManagementBus::validateExposedFunctionalities},
        {"SET_ID_OPEN_APPLICATION", &AppManagementBus::setIdOpenApplication},
        {"VALIDATE_APPLICATION_RELATED", &AppManagementBus::validateApplicationRelated},
        {"VALIDATE_RESOURCES_ACCESS", &AppManagementBus::validateResources},
        {"SET_STATE", &AppManagementBus::setState},
        {"GET_STATE", &AppManagementBus::getState},
        {"SET_STATE_ENCRYPTED", &AppManagementBus::setStateEncrypted},
        {"GET_STATE_ENCRYPTED", &AppManagementBus::getStateEncrypted},
        {"ADD_FAVORITES", &AppManagementBus::addFavorites},
        {"REMOVE_FAVORITES", &AppManagementBus::removeFavorites},
        {"GET_FAVORITES", &AppManagementBus::getFavorites},
        {"ADD_RECENT", &AppManagementBus::addRecent},
        {"REMOVE_RECENT", &AppManagementBus::removeRecent},
        {"GET_RECENT", &AppManagementBus::getRecent},
        {"GET_APPS_CACHE", &AppManagementBus::getAppsCache},
    };
    // The handlers hold the adapter: the subscriptions keep the catalogue alive.
    std::shared_ptr<AppManagementBus> self = shared_from_this();
    // Each lambda copies self and its handler because it outlives the loop. A "GET_STATE" request,
    // for example, ends in self->getState(request).
    for (const auto& [topic, handler] : kTopics) {
        bus::Bus::bus().subscribe(
            topic, [self, handler](const Request& request) { return ((*self).*handler)(request); });
    }
}

// The first lambda captures by reference, so serve has to run it before command returns. The
// second owns copies of the topic, hook and answer id, since the result can come later; its `this`
// relies on the adapter still being alive.
AppManagementBus::Single AppManagementBus::command(
    const Request& request, const CatalogueTopic& topic,
    const std::function<foundation::rx::Single<ResponseBoolean>(const RequestBus&)>& call,
    std::function<void()> onSuccess) {
    return topic.serve<ResponseBoolean>(
        request,
        [&] {
            // Logged before the request is read, so the line appears even when reading or the call
            // throws.
            topic.printRequest(request);
            return call(CatalogueTopic::readRequestBus(request));
        },
        [this, topic, onSuccess = std::move(onSuccess),
         id = topic.answerId(request)](const ResponseBoolean& result) {
            topic.printResult();
            CatalogueTopic::printAnswer(
                platform::shown(jsonDeserializerService_.booleanToJson(result.status)));
            // With status false the hook is skipped and the log shows false, yet commandAnswer
            // still receives the result together with the JSON text for true. The test of
            // onSuccess matters: calling an empty std::function throws.
            if (result.status && onSuccess) onSuccess();
            return CatalogueTopic::commandAnswer(id, result,
                                                 jsonDeserializerService_.booleanToJson(true));
        });
}

}  // namespace tarvo::appmanagement

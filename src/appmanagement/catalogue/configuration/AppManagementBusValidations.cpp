/*
 * Answers catalogue requests that check what an app may use, or that look up the apps behind given
 * exposed functionalities. Four handlers pass command a topic and a facade call taking idApp and
 * one more request field. The fifth yields a list of apps, so it spells out its own request and
 * answer steps for CatalogueTopic::serve. Every topic here uses AnswerId::Id, so answers are
 * labelled with the request's id alone.
 */
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using AnswerId = CatalogueTopic::AnswerId;

}  // namespace

AppManagementBus::Single AppManagementBus::validateFunctionalAccess(const Request& request) {
    return command(request, CatalogueTopic("VALIDATE_FUNCTIONAL_ACCESS", AnswerId::Id),
                   [this](const RequestBus& r) {
                       return facade().validateFunctionalAccess(r.idApp, r.functionalAccess);
                   });
}

AppManagementBus::Single AppManagementBus::validateExposedFunctionalities(const Request& request) {
    return command(request, CatalogueTopic("VALIDATE_EXPOSED_FUNCTIONALITIES", AnswerId::Id),
                   [this](const RequestBus& r) {
                       return facade().validateExposedFunctionalities(r.idApp,
                                                                      r.idExposedFunctionalities);
                   });
}

AppManagementBus::Single AppManagementBus::validateApplicationRelated(const Request& request) {
    return command(request, CatalogueTopic("VALIDATE_APPLICATION_RELATED", AnswerId::Id),
                   [this](const RequestBus& r) {
                       return facade().validateApplicationRelated(r.idApp, r.idRelatedApp);
                   });
}

AppManagementBus::Single AppManagementBus::validateResources(const Request& request) {
    // The topic's text ends in _ACCESS, unlike the method and the facade call; changing it changes
    // the name the topic carries.
    return command(
        request, CatalogueTopic("VALIDATE_RESOURCES_ACCESS", AnswerId::Id),
        [this](const RequestBus& r) { return facade().validateResources(r.idApp, r.idResources); });
}

AppManagementBus::Single AppManagementBus::getApplicationsWithExposedFunctionalities(
    const Request& request) {
    const CatalogueTopic topic("GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES", AnswerId::Id);
    // The request step runs inside serve, so it may capture by reference. The answer step may run
    // after this method returns, so it holds its own topic and id.
    return topic.serve<std::vector<App>>(
        request,
        [&] {
            // Printed before reading, so a request without parameters still logs "null" before
            // readRequestBus throws.
            topic.printRequest(request);
            const RequestBus r = CatalogueTopic::readRequestBus(request);
            // The functionalities come first here and idApp second, the reverse of
            // validateExposedFunctionalities.
            return facade().getExposedFunctionalities(r.idExposedFunctionalities, r.idApp);
        },
        [this, topic, id = topic.answerId(request)](const std::vector<App>& apps) {
            topic.printResult();
            const std::string json = jsonDeserializerService_.appListToJson(apps);
            CatalogueTopic::printAnswer(platform::json(json));
            return bus::ResponseMessage(id, json);
        });
}

}  // namespace tarvo::appmanagement

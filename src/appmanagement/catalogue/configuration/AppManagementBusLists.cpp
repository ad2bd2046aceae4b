#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using AnswerId = CatalogueTopic::AnswerId;
using foundation::json::escaped;

// The parameters of a list refresh for a user (empty for the default list) and organization.
std::string updateRequestText(const std::string& userId, const std::string& organizationId) {
    return "{  \"userId\":\"" + escaped(userId) + "\",  \"organizationId\":\"" +
           escaped(organizationId) + "\"}";
}

}  // namespace

// A list's answer text: the text it carries (written by the same writer) or the writer's, then
// the lines that print it. The answer shares the text, so a list kept in memory reaches each
// caller without a copy. A list kept elsewhere (the backend client keeps the last one it read)
// carries the text from then on, so an unchanged list is written once, not per refresh.
foundation::SharedText AppManagementBus::listAnswer(const ApplicationList& list) const {
    foundation::SharedText json = list.writtenJson([this](const std::vector<App>& apps) {
        return foundation::SharedText(jsonDeserializerService_.appListToJson(apps));
    });
    platform::printText(*json);
    platform::printText("ya imprimi retorno");
    return json;
}

AppManagementBus::Single AppManagementBus::getApplications(const Request& request) {
    return applicationList(request, "GET_APPLICATIONS", true, true);
}

AppManagementBus::Single AppManagementBus::isAppsUpdate(const Request& request) {
    return applicationList(request, "IS_APPS_UPDATE", false, false);
}

AppManagementBus::Single AppManagementBus::applicationList(const Request& request,
                                                           const std::string& topicName,
                                                           bool useCache, bool announce) {
    const CatalogueTopic topic(topicName, AnswerId::TopicAndId);
    auto parameters = std::make_shared<RequestBus>();
    return topic.serve<ApplicationList>(
        request,
        [&] {
            topic.printRequest(request);
            *parameters = CatalogueTopic::readRequestBus(request);
            if (parameters->userId.empty()) {
                return facade().getDefaultApplications(parameters->organizationId, useCache);
            }
            return facade().getApplications(parameters->userId, parameters->organizationId,
                                            useCache);
        },
        [this, topicName, parameters, announce,
         id = topic.answerId(request)](ApplicationList apps) {
            const bool byDefault = parameters->userId.empty();
            // The default branch names itself in its failure line too.
            try {
                // A cached list's records are read only for the count, when it is printed.
                platform::printText([&] {
                    return "tengo una respuesta " + topicName +
                           (byDefault ? " Default dentro del Single: " : " dentro del Single: ") +
                           std::to_string(apps.size());
                });
                platform::printText(topicName + (byDefault
                                                     ? " dentro del Single: serializo lista apps default"
                                                     : " dentro del Single: serializo lista apps "));
                foundation::SharedText json = listAnswer(apps);
                if (announce) refreshAfterAnswer(topicName, *parameters);
                return bus::ResponseMessage(id, std::move(json));
            } catch (...) {
                const auto failure = foundation::Failure::fromCurrentException();
                platform::printTextError("algo fallo en " + topicName + " dentro del Single" +
                                    (byDefault ? " default" : ""));
                printMessageAndCause(failure);
                return bus::ResponseMessage(id, std::nullopt, failure);
            }
        },
        {"algo fallo en " + topicName + " dentro de subscribe", std::nullopt});
}

// The refresh of a list just answered (its token trip and backend request) runs on a later turn
// of the main queue, once the answer has reached the caller, instead of inside the caller's wait.
// A failure of it can no longer change that answer: its lines are printed all the same.
void AppManagementBus::refreshAfterAnswer(const std::string& topicName,
                                          const RequestBus& parameters) const {
    auto refresh = [topicName, byDefault = parameters.userId.empty(),
                    text = updateRequestText(parameters.userId, parameters.organizationId)] {
        try {
            CatalogueTopic::publishAndComplete(
                "IS_APPS_UPDATE", bus::RequestMessage("IS_APPS_UPDATE", "", text), true);
        } catch (...) {
            platform::printTextError("algo fallo en " + topicName + " dentro del Single" +
                                 (byDefault ? " default" : ""));
            printMessageAndCause(foundation::Failure::fromCurrentException());
        }
    };
    if (environment_.mainQueue) {
        environment_.mainQueue->post(std::move(refresh));
    } else {
        refresh();
    }
}

AppManagementBus::Single AppManagementBus::getAllApplications(const Request& request) {
    const CatalogueTopic topic("GET_ALL_APPLICATIONS", AnswerId::TopicAndId);
    auto parameters = std::make_shared<RequestBus>();
    return topic.serve<std::vector<App>>(
        request,
        [&] {
            topic.printRequest(request);
            *parameters = CatalogueTopic::readRequestBus(request);
            if (parameters->userId.empty()) {
                return facade().getAllApplicationsByOrganizationId(parameters->organizationId);
            }
            return facade().getAllApplications(parameters->userId, parameters->organizationId);
        },
        [this, parameters, id = topic.answerId(request)](const std::vector<App>& apps) {
            const std::string count = std::to_string(apps.size());
            platform::printText(
                parameters->userId.empty()
                    ? "tengo una respuesta GET_ALL_APPLICATIONS dentro del Single: No default" +
                          count
                    : "tengo una respuesta GET_ALL_APPLICATIONS Default dentro del Single: " +
                          count);
            platform::printText("GET_APPLICATIONS dentro del Single: serializo lista apps");
            const std::string json = jsonDeserializerService_.appListToJson(apps);
            platform::printText(json);
            platform::printText("ya imprimi retorno");
            return bus::ResponseMessage(id, json);
        },
        {"algo fallo en GET_ALL_APPLICATIONS dentro de subscribe", std::nullopt});
}

AppManagementBus::Single AppManagementBus::getApplicationsString(const Request& request) {
    const CatalogueTopic topic("GET_APPLICATIONS_STRING", AnswerId::Id);
    return topic.serve<std::string>(
        request,
        [&] {
            topic.printRequest(request);
            return facade().getApplicationsString(CatalogueTopic::readRequestBus(request).userId);
        },
        [id = topic.answerId(request)](const std::string& text) {
            platform::printText("tengo una respuesta GET_APPLICATIONS_STRING dentro del Single: ");
            platform::printText("GET_APPLICATIONS dentro del Single: serializo lista apps ");
            platform::printText("ya imprimi retorno");
            return bus::ResponseMessage(id, text);
        },
        {"algo fallo en GET_APPLICATIONS_STRING dentro de subscribe", std::nullopt});
}

}  // namespace tarvo::appmanagement

namespace tarvo::appmanagement {

// Refreshes the signed-in user's list of the fixed organization: the user comes first over
// "getUserInfo", possibly after the handler has returned, so the answer is given from there.
AppManagementBus::Single AppManagementBus::getAppsCache(const Request& request) {
    const std::string errorId = "GET_APPS_CACHE" + request.id();
    auto failed = [errorId](const std::string& line, const foundation::Failure& failure) {
        platform::printTextError(line);
        printMessageAndCause(failure);
        return bus::ResponseMessage(errorId, std::nullopt, failure);
    };
    try {
        platform::printText("llegando a GET_APPS_CACHE dentro de subscribe");
        auto [answer, emitter] = foundation::rx::Single<bus::ResponseMessage>::pending();
        platform::printText(request.parameters().value_or("null"));
        platform::printText("ya imprimi parametros");
        const bus::RequestMessage userInfo("11111", "", std::nullopt);
        bus::Bus::bus()
            .publishAsync("getUserInfo", userInfo)
            .subscribe(
                [this, emitter, failed, request, userInfo](const bus::ResponseMessage& r) {
                    userInfo.complete();
                    try {
                        platform::printText(
                            "ZuriRuvuvuziVuvazuza:::getUserInfo:::::::::::::::::::::::::::::: ");
                        platform::printText(r.result().value_or("null"));
                        // An answer without a result (the login services' error) is unreadable.
                        if (!r.result()) throw r.error().value_or(foundation::Failure());
                        const User user = jsonDeserializerService_.jsonToUser(*r.result());
                        platform::printText(foundation::record::text(user));
                        platform::printText(updateRequestText(user.username, user.sub));
                        const bool byDefault = user.username.empty();
                        const std::string operation =
                            byDefault ? "getDefaultApplications" : "getApplications";
                        auto list =
                            byDefault
                                ? facade().getDefaultApplications(organization_, false)
                                : facade().getApplications(user.username, organization_, false);
                        const std::string id =
                            byDefault ? "GET_APPS_CACHE" : "GET_APPS_CACHE" + request.id();
                        list.subscribe(
                            [this, emitter, failed, byDefault, operation,
                             id](const ApplicationList& apps) {
                                try {
                                    platform::printText([&] {
                                        return (byDefault
                                                    ? "tengo una respuesta getDefaultApplications : "
                                                    : "tengo una respuesta getApplications: ") +
                                               std::to_string(apps.size());
                                    });
                                    platform::printText(
                                        byDefault
                                            ? "getDefaultApplications: serializo lista apps default"
                                            : "getApplications: serializo lista apps ");
                                    emitter.onSuccess(bus::ResponseMessage(id, listAnswer(apps)));
                                } catch (...) {
                                    emitter.onSuccess(
                                        failed("algo fallo en " + operation,
                                               foundation::Failure::fromCurrentException()));
                                }
                            },
                            [emitter, failed, operation](const foundation::Failure& failure) {
                                emitter.onSuccess(failed("algo fallo en " + operation, failure));
                            });
                    } catch (...) {
                        emitter.onSuccess(
                            failed("algo fallo en GET_APPS_CACHE dentro del subscribe",
                                   foundation::Failure::fromCurrentException()));
                    }
                },
                [emitter, errorId, userInfo](const foundation::Failure& failure) {
                    userInfo.complete();
                    platform::printTextError("Error:" + failure.messageOrNull());
                    emitter.onSuccess(bus::ResponseMessage(errorId, std::nullopt, failure));
                });
        return answer;
    } catch (...) {
        return foundation::rx::Single<bus::ResponseMessage>::just(
            failed("algo fallo en GET_APPS_CACHE dentro del subscribe",
                   foundation::Failure::fromCurrentException()));
    }
}

}  // namespace tarvo::appmanagement

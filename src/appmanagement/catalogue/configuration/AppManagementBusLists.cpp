#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using AnswerId = CatalogueTopic::AnswerId;
using foundation::json::escaped;

// The parameters of a list refresh for a user (empty for the default list) and organization:
// the same words make the request's text and its line.
constexpr foundation::text::Format<std::string, std::string> kUpdateRequest =
    R"({  "userId":"{}",  "organizationId":"{}"})";

std::string updateRequestText(const std::string& userId, const std::string& organizationId) {
    return foundation::text::plainText<std::string, std::string>(kUpdateRequest, escaped(userId),
                                                                 escaped(organizationId));
}

// "tengo una respuesta getApplications: <count>" for the refreshed list of GET_APPS_CACHE; a
// list known by its text reads its records for the count only when the line prints.
void printListCount(bool byDefault, const ApplicationList& apps) {
    if (!platform::printsLines(platform::LogLevel::info)) return;
    if (byDefault) {
        platform::printLine("tengo una respuesta getDefaultApplications : {}", apps.size());
    } else {
        platform::printLine("tengo una respuesta getApplications: {}", apps.size());
    }
}

// The line of a list topic's failure while answering, or in the refresh behind an answer,
// then the failure's two lines.
void printAnswerFailure(const std::string& topicName, bool byDefault,
                        const foundation::Failure& failure) {
    platform::printError("algo fallo en {} dentro del Single{}", platform::shown(topicName),
                         platform::shown(byDefault ? " default" : ""));
    printMessageAndCause(failure);
}

}  // namespace

// A list's answer text: the text it carries (written by the same writer) or the writer's, then
// the lines that print it. The answer shares the text, so a list kept in memory reaches each
// caller without a copy. A list kept elsewhere (the backend client keeps the last one it read)
// carries the text from then on, so an unchanged list is written once, not per refresh; and
// its line shows the text as masked the first time, not masked again per request.
foundation::SharedText AppManagementBus::listAnswer(const ApplicationList& list) const {
    const auto write = [this](const std::vector<App>& apps) {
        return foundation::SharedText(jsonDeserializerService_.appListToJson(apps));
    };
    foundation::SharedText json = list.writtenJson(write);
    if (platform::printsLines(platform::LogLevel::info)) {
        CatalogueTopic::printAnswer(list.shownJson(write));
    }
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
                if (platform::printsLines(platform::LogLevel::info)) {
                    if (byDefault) {
                        platform::printLine("tengo una respuesta {} Default dentro del Single: {}",
                                            platform::shown(topicName), apps.size());
                    } else {
                        platform::printLine("tengo una respuesta {} dentro del Single: {}",
                                            platform::shown(topicName), apps.size());
                    }
                }
                platform::printLine("{} dentro del Single: serializo lista apps {}",
                                    platform::shown(topicName),
                                    platform::shown(byDefault ? "default" : ""));
                foundation::SharedText json = listAnswer(apps);
                if (announce) refreshAfterAnswer(topicName, *parameters);
                return bus::ResponseMessage(id, std::move(json));
            } catch (...) {
                const auto failure = foundation::Failure::fromCurrentException();
                printAnswerFailure(topicName, byDefault, failure);
                return bus::ResponseMessage(id, std::nullopt, failure);
            }
        },
        {.request = "algo fallo en {} dentro de subscribe"});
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
                "IS_APPS_UPDATE", bus::MadeRequest::make("IS_APPS_UPDATE", "", text), true);
        } catch (...) {
            printAnswerFailure(topicName, byDefault, foundation::Failure::fromCurrentException());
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
            if (parameters->userId.empty()) {
                platform::printLine(
                    "tengo una respuesta GET_ALL_APPLICATIONS dentro del Single: No default{}",
                    apps.size());
            } else {
                platform::printLine(
                    "tengo una respuesta GET_ALL_APPLICATIONS Default dentro del Single: {}",
                    apps.size());
            }
            platform::printLine("GET_APPLICATIONS dentro del Single: serializo lista apps");
            const std::string json = jsonDeserializerService_.appListToJson(apps);
            CatalogueTopic::printAnswer(platform::json(json));
            return bus::ResponseMessage(id, json);
        },
        {.request = "algo fallo en {} dentro de subscribe"});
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
            platform::printLine("tengo una respuesta GET_APPLICATIONS_STRING dentro del Single: ");
            platform::printLine("GET_APPLICATIONS dentro del Single: serializo lista apps ");
            platform::printLine("ya imprimi retorno");
            return bus::ResponseMessage(id, text);
        },
        {.request = "algo fallo en {} dentro de subscribe"});
}

}  // namespace tarvo::appmanagement

namespace tarvo::appmanagement {

// Refreshes the signed-in user's list of the fixed organization: the user comes first over
// "getUserInfo", possibly after the handler has returned, so the answer is given from there.
AppManagementBus::Single AppManagementBus::getAppsCache(const Request& request) {
    const std::string errorId = "GET_APPS_CACHE" + request.id();
    // Where it failed: `words` with the operation's name.
    auto failed = [errorId](CatalogueTopic::TopicWords words, const std::string& operation,
                            const foundation::Failure& failure) {
        platform::printError(words, platform::shown(operation));
        printMessageAndCause(failure);
        return bus::ResponseMessage(errorId, std::nullopt, failure);
    };
    try {
        platform::printLine("llegando a GET_APPS_CACHE dentro de subscribe");
        auto [answer, emitter] = foundation::rx::Single<bus::ResponseMessage>::pending();
        platform::printLine("{}", platform::jsonOrNull(request.parameters()));
        platform::printLine("ya imprimi parametros");
        const auto userInfo = bus::MadeRequest::make("11111", "", std::nullopt);
        bus::Bus::bus()
            .publishAsync("getUserInfo", userInfo)
            .subscribe(
                [this, emitter, failed, request, userInfo](const bus::ResponseMessage& r) {
                    userInfo.complete();
                    try {
                        platform::printLine(
                            "ZuriRuvuvuziVuvazuza:::getUserInfo:::::::::::::::::::::::::::::: ");
                        platform::printLine("{}", platform::jsonOrNull(r.result()));
                        // An answer without a result (the login services' error) is unreadable.
                        if (!r.result()) throw r.error().value_or(foundation::Failure());
                        const User user = jsonDeserializerService_.jsonToUser(*r.result());
                        if (platform::printsLines(platform::LogLevel::info)) {
                            platform::printLine("{}", foundation::record::textForm(user));
                            // Both are the user's: the refresh names the user's subject where
                            // the organization goes.
                            platform::printLine(kUpdateRequest, user.username, user.sub);
                        }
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
                                    printListCount(byDefault, apps);
                                    if (byDefault) {
                                        platform::printLine(
                                            "getDefaultApplications: serializo lista apps default");
                                    } else {
                                        platform::printLine(
                                            "getApplications: serializo lista apps ");
                                    }
                                    emitter.onSuccess(bus::ResponseMessage(id, listAnswer(apps)));
                                } catch (...) {
                                    emitter.onSuccess(
                                        failed("algo fallo en {}", operation,
                                               foundation::Failure::fromCurrentException()));
                                }
                            },
                            [emitter, failed, operation](const foundation::Failure& failure) {
                                emitter.onSuccess(failed("algo fallo en {}", operation, failure));
                            });
                    } catch (...) {
                        emitter.onSuccess(failed("algo fallo en {} dentro del subscribe",
                                                 "GET_APPS_CACHE",
                                                 foundation::Failure::fromCurrentException()));
                    }
                },
                [emitter, errorId, userInfo](const foundation::Failure& failure) {
                    userInfo.complete();
                    platform::printError("Error:{}", platform::messageOf(failure));
                    emitter.onSuccess(bus::ResponseMessage(errorId, std::nullopt, failure));
                });
        return answer;
    } catch (...) {
        return foundation::rx::Single<bus::ResponseMessage>::just(
            failed("algo fallo en {} dentro del subscribe", "GET_APPS_CACHE",
                   foundation::Failure::fromCurrentException()));
    }
}

}  // namespace tarvo::appmanagement

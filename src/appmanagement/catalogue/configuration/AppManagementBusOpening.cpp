/*
 * Answers the topics that open, describe, install and close applications and that record the id of
 * an open instance. Opening and describing turn the facade's result into JSON themselves, while
 * install, close and the instance id go through the shared command helper. Two handlers also start
 * the boot sequence: opening a new instance publishes BOOT_INFORMATION, and recording an instance
 * id publishes SEND_BOOT_INFORMATION.
 */
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"

#include <span>
#include <string_view>

#include "bus/core/domain/MadeRequest.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using AnswerId = CatalogueTopic::AnswerId;

// An array at namespace scope because the spans below only point at it and own nothing.
constexpr std::string_view kMessageMember[] = {"message"};

}  // namespace

AppManagementBus::Single AppManagementBus::openApplication(const Request& request) {
    const CatalogueTopic topic("OPEN_APPLICATION", AnswerId::TopicAndId);
    return topic.serve<Configuration>(
        request,
        [&] {
            // This lambda captures by reference, so it is valid only while the handler is running;
            // the answer lambda copies what it needs and can run later.
            topic.printRequest(request);
            return facade().openApplication(CatalogueTopic::readRequestBus(request).idApp);
        },
        [this, topic, request](const Configuration& configuration) {
            topic.printResult();
            // An open instance gets the short form; a new one the full form and its boot
            // information.
            const bool shortForm = !configuration.idOpen.empty();
            // The same text is printed, published and returned, so a change of form here reaches
            // the caller and the BOOT_INFORMATION handler alike.
            const std::string json =
                jsonDeserializerService_.configurationToJson(configuration, shortForm);
            // The reason of a refusal the library decided shows; the rest stays hidden.
            std::span<const std::string_view> made;
            // An empty span names no member, so without a message made by the library none is
            // marked as showable.
            if (configuration.messageMade) made = kMessageMember;
            platform::printLine("{}", platform::json(json, made));
            if (!shortForm) {
                platform::printLine("envío la petición para obtener datos de arranque");
                // The JSON travels as the parameters, and bootInformation parses it back for the
                // profile, resource access and app id, so the full form must keep those members.
                // Publishing comes before the return: if it throws, the answer below is never
                // built.
                CatalogueTopic::publishAndComplete(
                    "BOOT_INFORMATION", bus::MadeRequest::sameId(request, "", json), false);
            }
            // Labelled with the request's id alone, unlike the neighbouring handlers, which use
            // the topic's answerId.
            return bus::ResponseMessage(request.id(), json);
        });
}

AppManagementBus::Single AppManagementBus::openMicrofront(const Request& request) {
    const CatalogueTopic topic("OPEN_MICROFRONT", AnswerId::TopicAndId);
    return topic.serve<ResponseBoolean>(
        request,
        [&] {
            topic.printRequest(request);
            return facade().openMicroFront(CatalogueTopic::readRequestBus(request).idApp);
        },
        [this, topic, id = topic.answerId(request)](const ResponseBoolean& result) {
            topic.printResult();
            const std::string json = jsonDeserializerService_.responseBooleanToJson(result);
            CatalogueTopic::printAnswer(platform::json(json));
            return bus::ResponseMessage(id, json);
        });
}

AppManagementBus::Single AppManagementBus::getBasicConfiguration(const Request& request) {
    const CatalogueTopic topic("GET_BASIC_CONFIGURATION", AnswerId::TopicAndId);
    return topic.serve<BasicConfiguration>(
        request,
        [&] {
            topic.printRequest(request);
            return facade().getBasicConfiguration(CatalogueTopic::readRequestBus(request).idApp);
        },
        [this, topic, id = topic.answerId(request)](const BasicConfiguration& details) {
            topic.printResult();
            const std::string json = jsonDeserializerService_.basicConfigurationToJson(details);
            // The library's own reason for details it could not find shows; a backend's stays
            // hidden.
            std::span<const std::string_view> made;
            if (details.messageMade) made = kMessageMember;
            platform::printLine("{}", platform::json(json, made));
            // A non-empty message turns the answer into a failure with no result, even though the
            // details were read and printed. A message made by the library is passed a second time
            // as the failure's last argument; a backend's is passed once.
            if (!details.message.empty()) {
                return bus::ResponseMessage(id, std::nullopt,
                                            details.messageMade
                                                ? foundation::Failure("Failure", details.message,
                                                                      std::nullopt, details.message)
                                                : foundation::Failure(details.message));
            }
            return bus::ResponseMessage(id, json);
        });
}

AppManagementBus::Single AppManagementBus::installApplication(const Request& request) {
    return command(
        request, CatalogueTopic("INSTALL_APPLICATION", AnswerId::TopicAndId),
        [this](const RequestBus& r) { return facade().installApplication(r.userId, r.idApp); });
}

// Only the app id is used here; a user id in the request has no effect, whereas installing needs
// both.
AppManagementBus::Single AppManagementBus::closeApplication(const Request& request) {
    return command(request, CatalogueTopic("CLOSE_APPLICATION", AnswerId::TopicAndId),
                   [this](const RequestBus& r) { return facade().closeApplication(r.idApp); });
}

AppManagementBus::Single AppManagementBus::setIdOpenApplication(const Request& request) {
    // Once the instance is recorded, its boot information may be delivered.
    auto idApp = std::make_shared<std::string>();
    // The follow-up lambda takes no arguments, so the operation leaves the app id in the shared
    // string for it. The operation must therefore run first; otherwise the published request would
    // carry an empty app id.
    return command(
        request, CatalogueTopic("SET_ID_OPEN_APPLICATION", AnswerId::TopicAndId),
        [this, idApp](const RequestBus& r) {
            *idApp = r.idApp;
            return facade().setIdOpenApplication(r.idApp, r.idOpen);
        },
        [idApp] {
            // The headers must stay one of the names printBootTrigger knows, and
            // sendBootInformation also passes them to the facade. The id is fixed here, without
            // the app id that bootInformation appends.
            CatalogueTopic::publishAndComplete(
                "SEND_BOOT_INFORMATION",
                bus::MadeRequest::make("id-sendBootInformation", "SET_ID_OPEN_APPLICATION", *idApp),
                false);
        });
}

}  // namespace tarvo::appmanagement

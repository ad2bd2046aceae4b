/*
 * Carries boot information from an opened application to the page that shows it, in two steps over
 * the bus. The BOOT_INFORMATION handler parses a configuration from the request, gives its
 * profile, resource access and app id to the facade, then publishes SEND_BOOT_INFORMATION for that
 * app. The handler of this second topic asks the facade for the information and, when there is
 * some, publishes it on MICROAPP_EVENTS. SET_ID_OPEN_APPLICATION also leads to the second topic,
 * so the request headers say which topic triggered it.
 */
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using AnswerId = CatalogueTopic::AnswerId;

// The headers of the page event that hands the boot information to the page showing `idOpen`.
std::string pageEventHeaders(const std::string& idOpen) {
    // The literal puts no quotes around the id, so jsonString has to supply them along with any
    // escaping.
    return "{   \"instanceId\": " + foundation::json::jsonString(idOpen) +
           ",   \"eventName\":\"sendBootInformation\"}";
}

// The headers name the topic the request was sent from: the two the library sends it from show
// as that topic, anything else as outside text.
void printBootTrigger(const std::optional<std::string>& headers) {
    for (const char* topic : {"BOOT_INFORMATION", "SET_ID_OPEN_APPLICATION"}) {
        // An empty optional never equals a C string, so absent headers match neither topic and
        // reach the last line.
        if (headers == topic) return platform::printLine("{}", platform::shown(topic));
    }
    platform::printLine("{}", platform::jsonOrNull(headers));
}

}  // namespace

AppManagementBus::Single AppManagementBus::bootInformation(const Request& request) {
    const CatalogueTopic topic("BOOT_INFORMATION", AnswerId::TopicAndId);
    // Shared by the two steps: the first fills it and the second takes the app id from it. The
    // second lambda copies the pointer because it may run after this method's locals are gone.
    auto configuration = std::make_shared<Configuration>();
    return topic.serve<BootInformation>(
        request,
        [&] {
            topic.printArrival();
            platform::printLine("{}", platform::jsonOrNull(request.parameters()));
            platform::printLine("ya imprimi parametros");
            // Has to come before the parameters are dereferenced below, which is undefined on an
            // empty optional.
            if (!request.parameters()) throw foundation::Failure();
            *configuration = jsonDeserializerService_.jsonToConfiguration(*request.parameters());
            return facade().bootInformation(configuration->profileInformation.profileInformation,
                                            configuration->resourceAccess, configuration->idApp);
        },
        [this, topic, configuration,
         id = topic.answerId(request)](const BootInformation& bootInformation) {
            topic.printResult();
            platform::printLine(
                "{}",
                platform::json(jsonDeserializerService_.bootInformationToJson(bootInformation)));
            const std::string& idApp = configuration->idApp;
            // The id ends in the app id, so app1 is sent as id-sendBootInformationapp1. The
            // parameters are the bare app id, not JSON, and sendBootInformation hands them to the
            // facade as they are.
            CatalogueTopic::publishAndComplete(
                "SEND_BOOT_INFORMATION",
                bus::RequestMessage("id-sendBootInformation" + idApp, "BOOT_INFORMATION", idApp),
                false);
            return bus::ResponseMessage(id,
                                        "Se envió los datos por medio de SEND_BOOT_INFORMATION!!");
        });
}

AppManagementBus::Single AppManagementBus::sendBootInformation(const Request& request) {
    const CatalogueTopic topic("SEND_BOOT_INFORMATION", AnswerId::TopicAndId);
    return topic.serve<BootInformation>(
        request,
        [&] {
            topic.printArrival();
            platform::printLine("{}", platform::jsonOrNull(request.parameters()));
            printBootTrigger(request.headers());
            platform::printLine("ya imprimi parametros");
            // The answer step dereferences the parameters again without a check of its own and
            // relies on this one.
            if (!request.headers() || !request.parameters()) throw foundation::Failure();
            return facade().getBootInformation(*request.headers(), *request.parameters());
        },
        [request, id = topic.answerId(request)](const BootInformation& result) {
            platform::printLine("tengo una respuesta SEND_BOOT_INFORMATION dentro del Single: ");
            platform::printLine("SEND_BOOT_INFORMATION dentro del Single: respuesta ");
            // Information not yet delivered is the library's own empty text.
            if (!result.validate && result.info.empty()) {
                platform::printLine("{}", platform::shown(""));
            } else {
                platform::printLine("{}", platform::json(result.info));
            }
            // Empty information publishes no event; the answer text below is the same either way.
            if (!result.info.empty()) {
                platform::printLine(
                    "envío la petición para obtener datos de arranque a:::: MICROAPP_EVENTS");
                CatalogueTopic::publishAndComplete(
                    "MICROAPP_EVENTS",
                    bus::RequestMessage("send-MICROAPP_EVENTS" + *request.parameters(),
                                        pageEventHeaders(result.idOpen), result.info),
                    false);
            }
            return bus::ResponseMessage(id, "Se envió los datos!!");
        },
        {.answer = std::nullopt});
}

}  // namespace tarvo::appmanagement

#include "camera/IdCardOcr.hpp"

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "camera/DatosRequestFrontal.hpp"
#include "camera/OcrProfile.hpp"
#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/json/JsonReader.hpp"
#include "platform/BackendRefusal.hpp"
#include "platform/LogLine.hpp"
#include "sdktarvo/camera/ErrorModel.hpp"

namespace tarvo::camera {

namespace {

using foundation::text::messageOf;
using platform::printError;
using platform::printLine;

constexpr char kUnreadablePhoto[] = "No se pudo reconocer la información de tu INE/IFE";
constexpr char kStored[] = R"({"status":"OK"})";
constexpr char kNotStored[] = R"({"status":"BAD"})";

// Whether the answer's top-level object has the key "estatus". Throws the reader's failure for
// a text that is not one JSON object.
bool isErrorAnswer(std::string_view response) {
    foundation::json::JsonReader reader(response);
    reader.beginObject();
    bool first = true;
    bool error = false;
    std::string_view key;
    while (reader.nextKey(first, key)) {
        if (key == "estatus") error = true;
        reader.skipValue();
    }
    reader.expectEnd();
    return error;
}

// Runs a callback's body; what it throws is an error line and stops there.
template <class Body>
void guarded(std::string_view where, Body&& body) {
    try {
        body();
    } catch (...) {
        printError("{}: {}", platform::shown(where),
                   messageOf(foundation::Failure::fromCurrentException()));
    }
}

// Publishes a request on a host-served topic and prints what comes back; a topic the host does
// not serve is one error line. Answers the request's stream, observed, or none.
bool publishToHost(const std::string& topic, const bus::RequestMessage& request,
                   foundation::rx::Observer<bus::ResponseMessage> observer) {
    try {
        bus::Bus::bus().publishAsync(topic, request).subscribe(std::move(observer));
        return true;
    } catch (...) {
        printError("===Error={}", messageOf(foundation::Failure::fromCurrentException()));
        return false;
    }
}

}  // namespace

IdCardOcr::IdCardOcr(IdCardOcrEnvironment environment, std::weak_ptr<OcrScreen> screen)
    : environment_(std::move(environment)),
      dispatcher_(environment_.mainQueue),
      screen_(std::move(screen)) {}

OcrScreen& IdCardOcr::screen() const {
    const auto screen = screen_.lock();
    if (!screen) throw foundation::Failure("IllegalStateException", "the ID-card scan screen is gone");
    return *screen;
}

std::string IdCardOcr::endpoint(std::string_view origin) {
    return std::string(origin) + "/dev/dunamor/data?id=ine";
}

void IdCardOcr::start() {
    dispatcher_.dispatch([self = shared_from_this(), keep = screen_.lock()] {
        try {
            self->sendToOCR();
        } catch (...) {
            printError("sendToOCR: {}",
                       messageOf(foundation::Failure::fromCurrentException()));
            guarded("sendToOCR", [&] { self->offerRetry(); });
        }
    });
}

void IdCardOcr::sendToOCR() {
    screen().setConfirmationButtonsEnabled(false);
    printLine("---------send To OCR------------1");
    platform::HttpRequest request;
    request.method = "POST";
    request.url = endpoint(environment_.ocrOrigin);
    const auto scheme = request.url.substr(0, request.url.find(':'));
    printLine("---------{}------------1", platform::token(scheme));
    printLine("---------json------------1");
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = foundation::record::write(DatosRequestFrontal(screen().imageFront()));
    if (!environment_.httpClient) {
        // A host that gave the screen no client: as without a connection.
        answerArrived(platform::HttpResult::transportFailure("no HTTP client", "no HTTP client"));
        return;
    }
    environment_.httpClient->send(
        std::move(request),
        [self = shared_from_this(), keep = screen_.lock()](const platform::HttpResult& result) {
            try {
                self->answerArrived(result);
            } catch (...) {
                printError("sendToOCR: {}",
                           messageOf(foundation::Failure::fromCurrentException()));
                guarded("sendToOCR", [&] { self->offerRetry(); });
            }
        });
}

void IdCardOcr::answerArrived(const platform::HttpResult& result) {
    if (!result.ok()) {
        printError("sendToOCR: no answer from the OCR service: {}",
                   foundation::text::messageOf(platform::transportFailure(result)));
        offerRetry();
        return;
    }
    const auto& response = *result.response;
    if (response.status >= 300 && response.status <= 599) {
        // The status is the cause; the body may carry the service's sentence.
        printError("sendToOCR: the OCR service answered {} {}", response.status, response.body);
        offerRetry();
        return;
    }
    printLine("t case data: {}", response.body);
    screen().endLoader();
    converterStringToJsonObject(response.body);
    printLine("---------End send To OCR------------{}",
              platform::shown(screen().parentControllerDescription()));
}

void IdCardOcr::offerRetry() {
    const auto screen = screen_.lock();
    if (!screen) return;  // nobody left to offer it to
    screen->endLoader();
    screen->setConfirmationButtonsEnabled(true);
}

void IdCardOcr::showUnreadablePhoto() {
    screen().setErrorInfo(kUnreadablePhoto);
    screen().showAlertView();
}

void IdCardOcr::converterStringToJsonObject(std::string_view response) {
    std::string profile;
    try {
        if (isErrorAnswer(response)) {
            const auto error =
                ErrorModelCompanion::companion().serializer().read(response,
                                                                   foundation::JsonReadMode::Lenient);
            // The status is the service's token; its sentence and the code stay hidden.
            printLine("response  estatus: {}", platform::token(error.estatus()));
            printLine("response  mensaje: {}", error.mensaje());
            printLine("response  codigo de validacion: {}", error.codigoValidacion());
            showUnreadablePhoto();
            return;
        }
        const auto card =
            IneModelCompanion::companion().serializer().read(response,
                                                            foundation::JsonReadMode::Lenient);
        profile = profileJson(card, screen().tarvoId(), *environment_.timeZone);
    } catch (const foundation::Failure& failure) {
        // Not a JSON object, an error record without its keys, a value of the wrong kind: to
        // the user, a photo that could not be read.
        printError("converterStringToJsonObject: unreadable OCR answer ({}): {}", response,
                   messageOf(failure));
        showUnreadablePhoto();
        return;
    }
    printLine("{}", profile);
    sendToBus(profile);
}

void IdCardOcr::sendToBus(const std::string& profile) {
    printLine("sendToBus----- 1");
    printLine("sendToBus----- 2");
    auto request = bus::MadeRequest::make("xxxx-1", std::string(), profile);
    auto self = shared_from_this();
    try {
        bus::Bus::bus().publishAsync("createProfile", request).subscribe(
            [self, keep = screen_.lock(), request](const bus::ResponseMessage& answer) {
                guarded("createProfile", [&] {
                    printLine("onNext...........");
                    std::string status = kStored;
                    if (answer.isSuccess()) {
                        printLine("createProfile-----:{}", answer.result());
                    } else {
                        if (answer.error()) printError("{}", messageOf(*answer.error()));
                        else printError("null");
                        status = kNotStored;
                    }
                    request.complete();
                    self->confirmToHost(status);
                });
            },
            [self, keep = screen_.lock(), request](const foundation::Failure& failure) {
                guarded("createProfile", [&] {
                    self->confirmToHost(kNotStored);
                    printError("onError...........");
                    printError("{}", failure);
                    request.complete();
                });
            },
            [] { printLine("Completando..........."); });
    } catch (...) {
        // Nobody stores profiles on this thread's bus (the library was not started): the host
        // still hears that the profile was not stored.
        printError("===Error={}", messageOf(foundation::Failure::fromCurrentException()));
        confirmToHost(kNotStored);
    }
}

void IdCardOcr::confirmToHost(const std::string& status) {
    auto request = bus::MadeRequest::make("xxxx-11", std::string(), status);
    const bool told = publishToHost(
        "CONFIRMATION_PROFILE_UPDATE", request,
        {[](const bus::ResponseMessage&) {}, [](const foundation::Failure&) {},
         // The stream has ended, so the request is complete; holding it here would keep it
         // (and this observer) alive for good when the host never ends it.
         [] { printLine("Completando CONFIRMATION_PROFILE_UPDATE ..........."); }});
    // Unless the host heard of a stored profile and closes the screen, the user needs a way on.
    if (!told || status != kStored) screen().setConfirmationButtonsEnabled(true);
}

void IdCardOcr::cancelOCR() {
    auto request = bus::MadeRequest::make("xxxx-2", std::string(), std::string("true"));
    printLine("CANCEL_OCR-->>SendToBus----- 1");
    publishToHost("ocrRegresar", request,
                  {[request](const bus::ResponseMessage&) {
                       printLine("onNext...........");
                       request.complete();
                   },
                   [request](const foundation::Failure& failure) {
                       printError("onError...........");
                       printError("{}", failure);
                       request.complete();
                   },
                   [] { printLine("Completando..........."); }});
}

}  // namespace tarvo::camera

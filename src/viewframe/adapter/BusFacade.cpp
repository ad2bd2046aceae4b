#include "viewframe/adapter/BusFacade.hpp"

#include <functional>
#include <utility>

#include "bus/service/Bus.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/rx/PublishSubject.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"
#include "viewframe/adapter/EventBoot.hpp"

namespace tarvo::viewframe {

namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Observable;
using foundation::rx::PublishSubject;
using foundation::rx::Single;
using platform::printTextError;
using platform::printText;
using Privacy = BridgeLogPrivacy;

constexpr const char* kAnswerLine = "####  BusFacade publish publishAsync subscribe, ";

// A failure's message as a line shows it.
std::string messageOf(const Failure& failure) {
    return Privacy::masked(failure.messageOrNull());
}

// Runs a bus callback; what it throws is printed and goes no further.
void guardedCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        printTextError("#### " + messageOf(Failure::fromCurrentException()));
    }
}

// The handshake's parameters: {"idApp":...,"idOpen":...}, the ids escaped as JSON strings.
std::string handshakeParameters(const AppLoadFinishMsg& message) {
    std::string text;
    foundation::json::JsonWriter writer(text);
    writer.beginObject();
    writer.key("idApp");
    writer.string(message.idApp);
    writer.key("idOpen");
    writer.string(message.idOpen);
    writer.endObject();
    return text;
}

std::string causeOrNull(const Failure& failure) {
    const auto cause = failure.cause();
    return cause ? cause->text() : "null";
}

}  // namespace

BusFacade::BusFacade(BaseOnFinishedListenerInterface& interactor) : interactor_(interactor) {}

BusFacade::~BusFacade() {
    alive_.reset();
    if (subscriptionId_) bus::Bus::bus().unsubscribe(*subscriptionId_);
}

Observable<std::string> BusFacade::publish(BaseOnFinishedListenerInterface& listener,
                                           const MessageBridgeInterface& message) {
    PublishSubject<std::string> results;
    try {
        const std::string id = message.getIdentifierFunction();
        const bool isPrivate = Privacy::isPrivateTopic(message.getOperationName());
        const RequestMessage request(id, std::string(), message.getOperationParameters());
        std::weak_ptr<const bool> alive = alive_;
        BaseOnFinishedListenerInterface* to = &listener;
        bus::Bus::bus()
            .publishAsync(message.getOperationName(), request)
            .subscribe(
                [alive, to, id, isPrivate, results](const ResponseMessage& answer) {
                    if (alive.expired()) return;
                    guardedCallback([&] {
                        const Privacy::PrivateTraffic scope(isPrivate);
                        const auto& result = answer.result();
                        printText(kAnswerLine + Privacy::masked(id));
                        printText(kAnswerLine + (result ? Privacy::shown(*result) : "null"));
                        if (!result) return;
                        to->onResultSuccess(id, *result);
                        results.onNext(*result);
                    });
                },
                [alive](const Failure& failure) {
                    if (alive.expired()) return;
                    printTextError("#### BusFacade publish error " + messageOf(failure));
                });
    } catch (...) {
        printTextError("#### BusFacade publish exception " +
                   messageOf(Failure::fromCurrentException()));
    }
    return results.asObservable();
}

void BusFacade::listening(const AppLoadFinishMsg& message) {
    try {
        auto& bus = bus::Bus::bus();
        if (subscriptionId_) {
            bus.unsubscribe(*subscriptionId_);
            subscriptionId_.reset();
        }
        std::weak_ptr<const bool> alive = alive_;
        const std::string idOpen = message.idOpen;
        auto handler = [this, alive, idOpen](const RequestMessage& request) {
            const ResponseMessage answer(request.id(), std::string());
            if (alive.expired()) return Single<ResponseMessage>::just(answer);
            const auto event = foundation::record::read<EventBoot>(
                request.headers().value_or("null"), foundation::record::Mode::Lenient);
            const Privacy::PrivateTraffic scope(Privacy::isPrivateEvent(event.eventName));
            const auto& parameters = request.parameters();
            if (event.instanceId == idOpen) {
                printText("#### BusFacade listening, " + Privacy::masked(event.instanceId) +
                          " == " + Privacy::masked(idOpen));
                if (event.eventName.empty()) {
                    printText("####  BusFacade listening, parsedObj.eventName isNullOrEmpty");
                } else {
                    // An event for the page must carry its payload.
                    if (!parameters) {
                        throw Failure(std::string("NullPointerException"), std::nullopt);
                    }
                    interactor_.onEventSuccess(event.eventName, *parameters);
                }
            }
            printText("####  BusFacade listening, " +
                      (parameters ? Privacy::shown(*parameters) : std::string("null")));
            return Single<ResponseMessage>::just(answer);
        };
        auto onFailure = [this, alive](const Failure& failure) {
            if (alive.expired()) return;
            guardedCallback([&] {
                const std::string cause = causeOrNull(failure);
                interactor_.onResultFail(cause);
                printTextError(Privacy::masked(cause));
            });
        };
        const auto subscribed = bus.subscribe(std::string(TOPIC), handler, onFailure);
        if (const auto* answer = subscribed.value(); answer && answer->id()) {
            subscriptionId_ = *answer->id();
        }
    } catch (...) {
        printTextError("#### " + messageOf(Failure::fromCurrentException()));
    }
}

Observable<std::string> BusFacade::firstPublish(const AppLoadFinishMsg& message) {
    PublishSubject<std::string> texts;
    printText("#### BusFacade firstPublish " + Privacy::masked(message.idOpen));
    printText("#### BusFacade firstPublish " + Privacy::masked(message.idApp));
    if (message.idApp.empty() || message.idOpen.empty()) return texts.asObservable();
    try {
        const RequestMessage request("XXXXX0001", std::string(), handshakeParameters(message));
        bus::Bus::bus()
            .publishAsync("SET_ID_OPEN_APPLICATION", request)
            .subscribe(
                [texts](const ResponseMessage& answer) {
                    guardedCallback([&] {
                        printText("#### SET_ID_OPEN_APPLICATION ZuriRuvuvuziVuvazuza... " +
                                  Privacy::masked(answer.toString()));
                        texts.onNext("#### " + answer.toString());
                    });
                },
                [](const Failure& failure) { printTextError("Error:" + messageOf(failure)); });
    } catch (...) {
        printTextError("#### " + messageOf(Failure::fromCurrentException()));
    }
    return texts.asObservable();
}

}  // namespace tarvo::viewframe

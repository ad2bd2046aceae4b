/*
 * Carries traffic between a page's bridge and the shared bus. publish sends a page's request and
 * hands the answer to its listener and to the returned observable, listening passes on the bus
 * events addressed to this frame instance, and firstPublish announces the pair of ids. Bus
 * callbacks can run after the facade has gone, so those that serve the listener or the interactor
 * hold a weak reference to alive_ and stop once it has expired. Exceptions thrown while calling
 * the bus are logged and not passed to the caller.
 */
#include "viewframe/adapter/BusFacade.hpp"

#include <functional>
#include <optional>
#include <utility>

#include "bus/core/domain/MadeAnswer.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/rx/PublishSubject.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/AskingDocument.hpp"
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
using platform::messageOf;
using platform::printError;
using platform::printLine;
using platform::token;
using Privacy = BridgeLogPrivacy;

// Runs a bus callback; what it throws is printed and goes no further.
void guardedCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        printError("#### {}", Failure::fromCurrentException());
    }
}

// An answer's id and result as a line shows them: "null" when absent.
std::optional<foundation::text::Token> idOf(const ResponseMessage& answer) {
    if (!answer.id()) return std::nullopt;
    return token(*answer.id());
}
std::optional<Privacy::Traffic> resultOf(const ResponseMessage& answer) {
    if (!answer.result()) return std::nullopt;
    // Passes on which parts the library wrote, so the line can show those as written and hide the
    // values of the rest. The returned value views the answer's own text, so the answer must live
    // until the line is printed.
    return Privacy::traffic(*answer.result(), bus::MadeAnswer::resultMade(answer),
                            bus::MadeAnswer::madeMembers(answer));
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
    // A failure without a cause gives the text "null", so onResultFail receives a string either
    // way.
    const auto cause = failure.cause();
    return cause ? cause->text() : "null";
}

}  // namespace

BusFacade::BusFacade(BaseOnFinishedListenerInterface& interactor, const platform::WebView& page)
    : interactor_(interactor), page_(page) {}

BusFacade::~BusFacade() {
    // Expires the token before unsubscribing, so a callback that arrives during or after the
    // unsubscribe returns before it touches a member.
    alive_.reset();
    if (subscriptionId_) bus::Bus::bus().unsubscribe(*subscriptionId_);
}

Observable<std::string> BusFacade::publish(BaseOnFinishedListenerInterface& listener,
                                           const MessageBridgeInterface& message) {
    // The document is fixed now, not when the answer arrives, so a page that reloads in between
    // does not take over the answer.
    return publish(listener, message, AskingDocument::shown(page_));
}

Observable<std::string> BusFacade::publish(BaseOnFinishedListenerInterface& listener,
                                           const MessageBridgeInterface& message,
                                           AskingDocument asked) {
    // A publish subject does not replay. An answer delivered before this method returns reaches
    // the listener, but not a subscriber who joins the returned observable afterwards.
    PublishSubject<std::string> results;
    try {
        const std::string id = message.getIdentifierFunction();
        // Judged here and captured by value, like the id, because the callback may run when the
        // message no longer exists.
        const bool isPrivate = Privacy::isPrivateTopic(message.getOperationName());
        const RequestMessage request(id, std::string(), message.getOperationParameters());
        std::weak_ptr<const bool> alive = alive_;
        // A bare pointer: alive_ vouches for the facade only, so the listener must stay valid for
        // as long as an answer can still come while the facade lives.
        BaseOnFinishedListenerInterface* to = &listener;
        bus::Bus::bus()
            .publishAsync(message.getOperationName(), request)
            .subscribe(
                [alive, to, asked, id, isPrivate, results](const ResponseMessage& answer) {
                    if (alive.expired()) return;
                    guardedCallback([&] {
                        // Opened before the first line and held until the block ends, so lines
                        // printed by the listener and by the observable's subscribers are covered
                        // too.
                        const Privacy::PrivateTraffic scope(isPrivate);
                        const auto& result = answer.result();
                        printLine("####  BusFacade publish publishAsync subscribe, {}", token(id));
                        printLine("####  BusFacade publish publishAsync subscribe, {}",
                                  resultOf(answer));
                        // An answer without a result ends here: it has been logged, and neither
                        // the listener nor the observable receives anything.
                        if (!result) return;
                        {
                            // The chain's lines show the result as the line above did.
                            const Privacy::RelayedAnswer relay(
                                *result, bus::MadeAnswer::resultMade(answer),
                                bus::MadeAnswer::madeMembers(answer));
                            // Hands on the very string the relay scope was opened with, because
                            // that scope recognises it by its address.
                            to->onResultSuccess(id, *result, asked);
                        }
                        // Runs after the listener. If the listener throws, guardedCallback leaves
                        // the whole block and the observable gets no value.
                        results.onNext(*result);
                    });
                },
                [alive](const Failure& failure) {
                    if (alive.expired()) return;
                    printError("#### BusFacade publish error {}", messageOf(failure));
                });
    } catch (...) {
        printError("#### BusFacade publish exception {}",
                   messageOf(Failure::fromCurrentException()));
    }
    // Returned even after an exception above; the observable then has nothing to emit.
    return results.asObservable();
}

void BusFacade::listening(const AppLoadFinishMsg& message) {
    try {
        auto& bus = bus::Bus::bus();
        // A repeated call replaces the earlier subscription, so one event is not delivered twice
        // and the new idOpen takes effect.
        if (subscriptionId_) {
            bus.unsubscribe(*subscriptionId_);
            subscriptionId_.reset();
        }
        std::weak_ptr<const bool> alive = alive_;
        const std::string idOpen = message.idOpen;
        auto handler = [this, alive, idOpen](const RequestMessage& request) {
            // The same empty acknowledgement, under the request's own id, goes back whether the
            // event is for this instance, for another one, or arrives after the facade has gone.
            const ResponseMessage answer(request.id(), std::string());
            if (alive.expired()) return Single<ResponseMessage>::just(answer);
            // The headers say whom the event is for and what it is called, while the parameters
            // carry its payload. Absent headers are parsed as the text "null".
            const auto event = foundation::record::read<EventBoot>(
                request.headers().value_or("null"), foundation::record::Mode::Lenient);
            const auto& parameters = request.parameters();
            // Events for other instances arrive on this topic too, so each facade filters by id:
            // with idOpen "A", an event for "B" is logged and acknowledged but does not reach the
            // interactor.
            if (event.instanceId == idOpen) {
                printLine("#### BusFacade listening, {} == {}", token(event.instanceId),
                          token(idOpen));
                if (event.eventName.empty()) {
                    printLine("####  BusFacade listening, parsedObj.eventName isNullOrEmpty");
                } else {
                    // An event for the page must carry its payload.
                    if (!parameters) {
                        // Leaves the handler before the acknowledgement is returned. An event with
                        // an empty name does not get this far, so it may lack a payload.
                        throw Failure(std::string("NullPointerException"), std::nullopt);
                    }
                    interactor_.onEventSuccess(event.eventName, *parameters);
                }
            }
            // An event's payload is a peer's data, whatever its keys say: only its length and
            // hash.
            printLine("####  BusFacade listening, {}", parameters);
            return Single<ResponseMessage>::just(answer);
        };
        auto onFailure = [this, alive](const Failure& failure) {
            if (alive.expired()) return;
            guardedCallback([&] {
                interactor_.onResultFail(causeOrNull(failure));
                printError("{}", failure.cause());
            });
        };
        const auto subscribed = bus.subscribe(std::string(TOPIC), handler, onFailure);
        // The id of the subscribe call's answer is the handle for unsubscribing. Without one
        // subscriptionId_ stays empty, and neither the destructor nor a later call has anything to
        // cancel.
        if (const auto* answer = subscribed.value(); answer && answer->id()) {
            subscriptionId_ = *answer->id();
        }
    } catch (...) {
        printError("#### {}", Failure::fromCurrentException());
    }
}

Observable<std::string> BusFacade::firstPublish(const AppLoadFinishMsg& message) {
    PublishSubject<std::string> texts;
    printLine("#### BusFacade firstPublish {}", token(message.idOpen));
    printLine("#### BusFacade firstPublish {}", token(message.idApp));
    // Both ids are needed: if either is empty no request goes out, and the returned observable
    // emits nothing.
    if (message.idApp.empty() || message.idOpen.empty()) return texts.asObservable();
    try {
        const auto request =
            bus::MadeRequest::make("XXXXX0001", std::string(), handshakeParameters(message));
        bus::Bus::bus()
            .publishAsync("SET_ID_OPEN_APPLICATION", request)
            .subscribe(
                [texts](const ResponseMessage& answer) {
                    guardedCallback([&] {
                        printLine(
                            "#### SET_ID_OPEN_APPLICATION ZuriRuvuvuziVuvazuza... "
                            "ResponseMessage(id={}, result={}, error={})",
                            idOf(answer), resultOf(answer), answer.error());
                        // Subscribers get the whole answer as text behind the "#### " prefix,
                        // whereas the log line above passes the result through resultOf, which may
                        // hide its values.
                        texts.onNext("#### " + answer.toString());
                    });
                },
                [](const Failure& failure) { printError("Error:{}", messageOf(failure)); });
    } catch (...) {
        printError("#### {}", Failure::fromCurrentException());
    }
    return texts.asObservable();
}

}  // namespace tarvo::viewframe

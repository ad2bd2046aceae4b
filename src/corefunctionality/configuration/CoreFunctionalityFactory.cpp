/*
 * Subscribes four topics on the thread's bus and answers their requests through
 * CoreFunctionalityService. A table of routes gives each topic its log line, its service method
 * and, for three of them, a fixed error text. The handler built from a route checks the
 * parameters, makes a new service for the request and lets an observer settle the pending answer
 * when the service's stream ends. Failures thrown on the way are caught in the handler; failures
 * that arrive through the stream go to the observer instead.
 */
#include "corefunctionality/configuration/CoreFunctionalityFactory.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "bus/service/HandlersMark.hpp"
#include "corefunctionality/configuration/CoreFunctionalityService.hpp"
#include "corefunctionality/model/GenerateObserver.hpp"
#include "platform/LogLine.hpp"
#include "platform/SettingWarnings.hpp"

namespace tarvo::corefunctionality {

namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using platform::printError;
using platform::printLine;

using Method = std::function<Single<std::optional<std::string>>(CoreFunctionalityService&,
                                                                const std::string&)>;

// Wraps a method that yields plain text so that it yields an optional, always filled. That lets
// these methods share the Method type with generarQR, which yields an optional itself.
template <class Fn>
Method textMethod(Fn fn) {
    return [fn](CoreFunctionalityService& service, const std::string& parameters) {
        return (service.*fn)(parameters).map([](const std::string& text) {
            return std::optional<std::string>(text);
        });
    };
}

// One topic and how it is served. Handlers keep a reference to their route, so a Route must live
// as long as the subscriptions do; the function-local statics below see to that.
struct Route {
    std::string topic;
    // The words of the line that names the request's id.
    foundation::text::Format<foundation::text::ShownWhenMade> requestLine;
    Method method;
    // The result answered when the handler's own work fails; absent: the failure is answered.
    std::optional<std::string> fallback;
};

// It has no fallback, so a failure thrown while handling this topic is answered as a failure and
// not as a text.
const Route& qrRoute() {
    static const Route route{"generarQR", "Request id from subscriber in generarQR:{}",
                             &CoreFunctionalityService::generarQR, std::nullopt};
    return route;
}

// In registration order after "generarQR".
const std::vector<Route>& textRoutes() {
    // The vector is const and never grows, so references to its elements stay valid in the
    // handlers. Each fallback has its own topic's shape: recharge reports "status": "BAD", while
    // checkBalance reports "responseCode": -1.
    static const std::vector<Route> routes{
        {"externalValidation", "Request id from subscriber to externalValidation:{}",
         textMethod(&CoreFunctionalityService::externalValidation),
         R"({"status": "ERROR","data": [],"message": "Ocurrio un error inesperado"})"},
        {"recharge", "Request id from subscriber to recharge:{}",
         textMethod(&CoreFunctionalityService::recharge),
         R"({"status": "BAD","data":{"descriptionCode": "Ocurrio un error inesperado"}})"},
        {"checkBalance", "Request id from subscriber to checkBalance:{}",
         textMethod(&CoreFunctionalityService::checkBalance),
         R"({"responseCode":-1,"responseMessage":"Ocurrio un error inesperado","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})"},
    };
    return routes;
}

// Holds the registration's mark.
bus::Handler handlerOf(const Route& route,
                       std::shared_ptr<const CoreFunctionalityEnvironment> environment,
                       const std::shared_ptr<const void>& mark) {
    // The route is captured by reference, the environment and the mark as shared pointers, so both
    // stay alive as long as the handler does.
    return [&route, environment, mark](const RequestMessage& request) -> Single<ResponseMessage> {
        try {
            printLine(route.requestLine, bus::idOnLine(request));
            auto [answer, emitter] = Single<ResponseMessage>::pending();
            // This is caught below like any other failure: without parameters, recharge answers
            // its "BAD" text and generarQR answers the MissingParameters failure.
            if (!request.parameters())
                throw Failure(std::string("MissingParameters"), std::nullopt);
            // The service lasts only for this call. The streams it starts must therefore hold what
            // they need themselves.
            CoreFunctionalityService service(*environment);
            const GenerateObserver observer(request.id(), emitter);
            // Both callbacks copy the observer, which keeps the emitter's side of the answer
            // reachable after this function returns. A method may also throw here, for example on
            // unreadable parameters, and then the pending answer is dropped for one made in the
            // catch block.
            route.method(service, *request.parameters())
                .subscribe([observer](const auto& value) { observer.onNext(value); },
                           [observer](const Failure& failure) { observer.onError(failure); });
            return answer;
        } catch (...) {
            // Must run inside the catch block, since it reads the exception being handled.
            const Failure failure = Failure::fromCurrentException();
            printError("Ocurrió un error en {} dentro del subscribe", platform::shown(route.topic));
            printError("{}", failure);
            // Even a failed request is answered with a stream that succeeds: the message carries
            // either the fallback text as its result or, below, no result and the failure.
            if (route.fallback)
                return Single<ResponseMessage>::just(
                    ResponseMessage(request.id(), *route.fallback));
            return Single<ResponseMessage>::just(
                ResponseMessage(request.id(), std::nullopt, failure));
        }
    };
}

// Prints once the subscription yields its response. The topic is copied because that may happen
// after this call has returned.
void acknowledge(const Single<ResponseMessage>& subscription, const std::string& topic) {
    subscription.subscribe([topic](const ResponseMessage&) {
        printLine("Servicio {} suscrito correctamente", platform::shown(topic));
    });
}

}  // namespace

CoreFunctionalityFactory& CoreFunctionalityFactory::shared() {
    static CoreFunctionalityFactory factory;
    return factory;
}

// Registers the handlers at most once per thread while the mark stands. A later call returns
// before it looks at its environment, so the handlers keep the one they were first given.
void CoreFunctionalityFactory::initCoreFunctionalityServiceFactory(
    std::shared_ptr<const CoreFunctionalityEnvironment> environment) {
    // The bus is one per thread, and so is this mark.
    thread_local bus::HandlersMark registered;
    if (registered.registered()) return;
    // Renewed before any handler is made, because each of them captures this mark.
    const auto mark = registered.renew();
    platform::warnAboutEmptySettings(environment->config, "the core functions",
                                     {platform::Setting::ApiGatewayKey});

    const Route& qr = qrRoute();
    // Only this subscription passes a callback for failures; the text routes below subscribe
    // without one.
    acknowledge(bus::Bus::bus().subscribe(
                    qr.topic, handlerOf(qr, environment, mark),
                    [](const Failure& failure) {
                        printError("Error ocurrido en la subscripcion de generarQR:{}", failure);
                    }),
                qr.topic);
    for (const Route& route : textRoutes()) {
        acknowledge(bus::Bus::bus().subscribe(route.topic, handlerOf(route, environment, mark)),
                    route.topic);
    }
}

}  // namespace tarvo::corefunctionality

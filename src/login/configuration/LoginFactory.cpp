/*
 * Connects the identity topics to the bus. One static table pairs each topic with a parameter rule
 * and a LoginService method; subscribeRoutes registers a handler per entry, and identityTopics
 * lists the same entries. When a request comes, its handler prepares the parameter text, calls the
 * method on a new LoginService and lets a GenerateObserver pass the outcome to the pending answer.
 * initLoginServiceFactory is the entry point and registers the handlers again only when the
 * thread's mark says they are not registered.
 */
#include "login/configuration/LoginFactory.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "login/configuration/IdentityTopics.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/service/Bus.hpp"
#include "bus/service/HandlersMark.hpp"
#include "login/configuration/LoginParameters.hpp"
#include "login/configuration/LoginService.hpp"
#include "login/model/GenerateObserver.hpp"
#include "login/periphery/service/SivlanEventBusClientService.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using platform::printError;
using platform::printLine;

// How a topic takes the request's parameter text.
enum class Rule {
    Required,  // passed unchanged; absent parameters fail
    Trimmed,   // white space around it removed; absent parameters read as ""
    // Parameters may be present or absent; the method is handed "" either way.
    NotRead,
};

using Method = Single<std::string> (*)(LoginService&, const std::string&);

// The method is a plain function pointer, so the lambdas in the table must capture nothing.
struct Route {
    std::string topic;
    Rule rule;
    Method method;
};

// In registration order.
const std::vector<Route>& routes() {
    using S = LoginService;
    using T = const std::string&;
    // Built on the first call and kept for the life of the program. Handlers hold references to
    // its entries, so the table must stay static and unchanged.
    static const std::vector<Route> table{
        {"login", Rule::Required, [](S& s, T p) { return s.login(p); }},
        {"getUserInfo", Rule::NotRead, [](S& s, T) { return s.getUserInfo(); }},
        {"getToken", Rule::Trimmed, [](S& s, T p) { return s.getToken(p); }},
        {"changePassword", Rule::Required, [](S& s, T p) { return s.changePassword(p); }},
        {"forgotPassword", Rule::Required, [](S& s, T p) { return s.forgotPassword(p); }},
        {"confirmForgotPassword", Rule::Required,
         [](S& s, T p) { return s.confirmForgotPassword(p); }},
        {"createUser", Rule::Required, [](S& s, T p) { return s.createUser(p); }},
        {"logout", Rule::Trimmed, [](S& s, T p) { return s.logout(p); }},
        {"createDevice", Rule::Required, [](S& s, T p) { return s.createDevice(p); }},
        {"createProfile", Rule::Required, [](S& s, T p) { return s.createProfile(p); }},
        {"addMetadataToProfile", Rule::Required,
         [](S& s, T p) { return s.addMetadataToProfile(p); }},
        {"queryMetadataFromProfile", Rule::Required,
         [](S& s, T p) { return s.queryMetadataFromProfile(p); }},
        {"sendVerificationCode", Rule::Required,
         [](S& s, T p) { return s.sendVerificationCode(p); }},
        // The parameters must be there, although nothing reads them.
        {"removeToken", Rule::Required, [](S& s, T) { return s.removeToken(); }},
        {"createNIP", Rule::Required, [](S& s, T p) { return s.createNIP(p); }},
        {"validateNIP", Rule::Required, [](S& s, T p) { return s.validateNIP(p); }},
        {"getUserInfoComplete", Rule::NotRead, [](S& s, T) { return s.getUserInfoComplete(); }},
        {"getProfile", Rule::NotRead, [](S& s, T) { return s.getProfile(); }},
        {"generateOTPT", Rule::Required, [](S& s, T p) { return s.generateOTPT(p); }},
        {"validateOTPT", Rule::Required, [](S& s, T p) { return s.validateOTPT(p); }},
    };
    return table;
}

// For a request with no parameters, "login" throws, "getToken" gets "" and "getProfile" gets "".
// With " {} " as the parameters, "login" gets the text with its spaces and "getToken" gets "{}".
std::string parameterText(Rule rule, const RequestMessage& request) {
    const auto& parameters = request.parameters();
    switch (rule) {
        case Rule::Required:
            // The handler catches this and turns it into the request's answer.
            if (!parameters) throw Failure(std::string("MissingParametersException"), std::nullopt);
            return *parameters;
        case Rule::Trimmed:
            return parameters ? LoginParameters::trimmed(*parameters) : std::string();
        case Rule::NotRead:
            break;
    }
    return std::string();
}

// Every topic's handler: the request line, the parameter rule, a fresh service graph and the
// one answer under the request's id. Whatever fails before the operation's stream exists is
// printed and answered at once; a later failure of the stream is answered when it comes. It
// holds the registration's mark.
bus::Handler handlerOf(const Route& route, const std::shared_ptr<const void>& mark) {
    // The route is captured by reference, which is sound because the table is static. The mark is
    // captured by copy, so it is kept alive for as long as a handler that holds it exists.
    return [&route, mark](const RequestMessage& request) -> Single<ResponseMessage> {
        try {
            printLine("Request id from subscriber to {}:{}", platform::shown(route.topic),
                      bus::idOnLine(request));
            // Two ends of one answer: the bus gets the single at once, and the emitter goes to the
            // observer, which completes it later.
            auto [answer, emitter] = Single<ResponseMessage>::pending();
            if (route.topic == "confirmForgotPassword") {
                const auto& parameters = request.parameters();
                printLine("s.parameters:{}",
                          platform::jsonOrNull(parameters));
            }
            // Applied before the service is built, so a request without its required parameters
            // costs no service graph.
            const std::string text = parameterText(route.rule, request);
            // This local ends when the handler returns, possibly before the operation has
            // finished, so a stream made by a LoginService method must not refer to the service
            // object itself.
            LoginService service;
            // The method runs first and may throw, for example on a parameter text that cannot be
            // read; the catch block then answers in place of the observer.
            GenerateObserver(request.id(), emitter).observe(route.method(service, text));
            return answer;
        } catch (...) {
            const Failure failure = Failure::fromCurrentException();
            printError("Ocurrió un error en {} dentro del subscribe", platform::shown(route.topic));
            printError("{}", failure);
            // The pending answer made above is dropped, and the caller gets this finished one,
            // with the request's id, no result and the failure.
            return Single<ResponseMessage>::just(
                ResponseMessage(request.id(), std::nullopt, failure));
        }
    };
}

// All handlers of one registration share the same mark. The topics are subscribed in table order.
void subscribeRoutes(const std::shared_ptr<const void>& mark) {
    for (const Route& route : routes()) {
        bus::Bus::bus()
            .subscribe(route.topic, handlerOf(route, mark))
            .subscribe([&route](const ResponseMessage&) {
                // The line is printed when the subscription's own response arrives, not when the
                // request to subscribe is made.
                if (route.topic == "login")
                    printLine("Servicio de login suscrito correctamente");
                else
                    printLine("Servicio {} suscrito correctamente", platform::shown(route.topic));
            });
    }
}

}  // namespace

// Read from the table that subscribeRoutes uses, so a topic added there appears in both.
std::vector<std::string> identityTopics() {
    std::vector<std::string> names;
    for (const Route& route : routes()) names.push_back(route.topic);
    return names;
}

// The single instance is made on the first call; the language makes that initialization
// thread-safe.
LoginFactory& LoginFactory::shared() {
    static LoginFactory factory;
    return factory;
}

// Call it on each thread whose bus should serve the identity topics.
void LoginFactory::initLoginServiceFactory() {
    // The bus is one per thread, and so is this mark.
    thread_local bus::HandlersMark registered;
    // Renewing the mark before subscribing gives the new handlers the mark that this thread's
    // later calls are checked against. Without the check, a second call would subscribe each topic
    // again.
    if (!registered.registered()) subscribeRoutes(registered.renew());
    // Runs on each call, also when the handlers were already registered.
    SivlanEventBusClientService().initializeRepository();
}

}  // namespace tarvo::login

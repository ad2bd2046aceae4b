#include "login/periphery/service/IdentityRequestFrame.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "foundation/MadeFailure.hpp"
#include "foundation/json/JsonDecodingFailure.hpp"
#include "login/model/LoginBadResponseChild.hpp"
#include "login/periphery/service/LoginBadResponseManager.hpp"
#include "platform/BackendRefusal.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

using foundation::Failure;

constexpr char kJsonMediaType[] = "application/json";
constexpr std::string_view kUnknownHost = "java.net.UnknownHostException: Unable to resolve host ";
constexpr char kNoCommunication[] = "No hay comunicación con el servidor, intentar mas tarde";

struct GatewayFailure {
    std::string_view page;
    std::string_view code;
    std::string_view error;
};

constexpr std::array kGatewayFailures{
    GatewayFailure{"<html><body><h1>Resource not found</h1></body></html>", "LoginCode-2000",
                   "Resource not found"},
    GatewayFailure{"503 Service Temporarily Unavailable", "LoginCode-2001",
                   "Service Temporarily Unavailable"},
    GatewayFailure{R"({"message": "Endpoint request timed out"})", "LoginCode-2003",
                   "Service Temporarily Unavailable"},
};

// The transport's failure; an unresolvable host carries the marker that the failure mapping and
// the error table look for.
Failure noAnswerFailure(const platform::HttpResult& result) {
    if (result.failure.find("resolve host") != std::string::npos) {
        return foundation::madeFailure("java.net.UnknownHostException", "Unable to resolve host {}",
                                       result.failure);
    }
    return platform::transportFailure(result);
}

// The user sentence for an error body. A body that is no error record (a gateway's own error
// object, an HTML page) has no known cause.
std::string userTextOf(const std::string& body) {
    try {
        return LoginBadResponseManager::shared().getCause(body);
    } catch (const foundation::json::JsonDecodingFailure&) {
        return "Ocurrió un error en el sistema";
    }
}

// Fails with the user sentence of an error record, its cause being what the sentence came from;
// or with the token store's failure when the sentence needed the stored token removed and that
// failed. The sentence is one of the library's own, so lines show it.
void failWithCause(const std::string& errorBody, const Failure& cause,
                   const std::function<void(const Failure&)>& fail) {
    std::optional<Failure> outcome;
    try {
        std::string sentence = userTextOf(errorBody);
        outcome.emplace("Failure", sentence, cause, sentence);
    } catch (...) {
        outcome.emplace(Failure::fromCurrentException());
    }
    fail(*outcome);
}

// The operation's catch line.
void printCaught(const IdentityCall& call, const Failure& failure) {
    platform::printError("Estoy en catch de {}:{}", platform::shown(call.operation), failure);
}

}  // namespace

std::string IdentityRequestFrame::gatewayRewritten(std::string body) {
    for (const GatewayFailure& known : kGatewayFailures) {
        if (body.find(known.page) == std::string::npos) continue;
        body = foundation::record::write(LoginBadResponseChild(
            std::string(known.code), std::string(known.error), "Servicio no disponible"));
    }
    return body;
}

void IdentityRequestFrame::requireJson(const platform::HttpResponse& response) {
    if (response.hasMediaType(kJsonMediaType)) return;
    throw foundation::madeFailure("NoTransformationFoundException",
                                  "Expected response body of type application/json but was {}",
                                  response.header("Content-Type").value_or("no content type"));
}

void IdentityRequestFrame::run(IdentityCall call, Accept accept, Fail fail) const {
    const platform::NsQueueDispatcher& dispatcher = dispatcher_->get();
    dispatcher.dispatch([client = client_, call = std::move(call), accept = std::move(accept),
                         fail = std::move(fail)] {
        auto request = call.request;
        // The completion keeps the client: the request's service is often gone by the time
        // the answer comes, and a client that goes away drops its completions.
        client->send(std::move(request), [client, call, accept, fail](platform::HttpResult result) {
            try {
                settle(call, result, accept, fail);
            } catch (...) {
                // A subscriber that throws while it is told of the failure.
                printCaught(call, Failure::fromCurrentException());
            }
        });
    });
}

void IdentityRequestFrame::settle(const IdentityCall& call, const platform::HttpResult& result,
                                  const Accept& accept, const Fail& fail) {
    if (result.ok() && result.response->status >= 300) {
        platform::printError("BadResponse:{}", platform::json(result.response->body));
        failWithCause(gatewayRewritten(result.response->body),
                      platform::backendRefusal(*result.response), fail);
        return;
    }
    try {
        if (!result.ok()) throw noAnswerFailure(result);
        accept(*result.response);
    } catch (...) {
        failWithoutAnswer(call, Failure::fromCurrentException(), fail);
    }
}

void IdentityRequestFrame::failWithoutAnswer(const IdentityCall& call, const Failure& failure,
                                             const Fail& fail) {
    if (call.mapsEveryFailure) {
        failWithCause(foundation::record::write(LoginBadResponseChild(
                          "LoginCode-2004", "Exception inesperada", failure.text())),
                      failure, fail);
        return;
    }
    if (failure.text().find(kUnknownHost) != std::string::npos) {
        fail(Failure(kNoCommunication));
        return;
    }
    printCaught(call, failure);
    fail(failure);
}

}  // namespace tarvo::login

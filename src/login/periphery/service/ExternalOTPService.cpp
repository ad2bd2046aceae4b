/*
 * Runs one-time password exchanges as a pair of bus topics, one for the request and one for the
 * reply. The public methods build the JSON parameters and pass them with an Exchange to the shared
 * template, which returns a pending Single. That Single is settled from the reply topic's handler,
 * while the answer to the publication itself is only logged. The handler and the calling code
 * share the subscription id, which becomes known only after the handler has been built.
 */
#include "login/periphery/service/ExternalOTPService.hpp"

#include <memory>
#include <random>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/Failure.hpp"
#include "foundation/MadeFailure.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/text/Utf16.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

using foundation::Failure;
using foundation::json::escaped;
using platform::printError;
using platform::printLine;
using platform::shown;

// What tells the two exchanges apart.
struct Exchange {
    const char* requestTopic;
    std::string replyTopic;
    // Differs per operation: sendOTPRequest always uses "1", validateOTP a fresh random number.
    std::string requestId;
    // The operation's name in its answer lines ("respuesta <name>:", "Error <name>:").
    const char* name;
};

// The number without its first three characters (UTF-16 units, as the host counts them).
std::string shortened(const std::string& mdn) {
    // Counting in UTF-16 units means a character outside the basic plane counts as two. "1234567"
    // becomes "4567", and exactly three units leave an empty string.
    const auto units = foundation::text::toUtf16(mdn);
    if (units.size() < 3) {
        throw foundation::madeFailure("StringIndexOutOfBoundsException",
                                      "The number needs at least 3 characters, it has {}",
                                      units.size());
    }
    return foundation::text::toUtf8(std::u16string_view(units).substr(3));
}

std::string randomId() {
    std::random_device seed;
    std::mt19937_64 generator(seed());
    // The cast to a signed type means the id can begin with a minus sign.
    return std::to_string(static_cast<std::int64_t>(generator()));
}

// The outcome is only logged, so a failure reported by the bus does not reach the caller or change
// a result already settled. The callbacks copy the topic so that they do not depend on the
// caller's string.
void unsubscribe(const std::string& replyTopic, const std::string& subscriptionId) {
    bus::Bus::bus()
        .unsubscribe(subscriptionId)
        .subscribe(
            [replyTopic](const bus::ResponseMessage& answer) {
                printLine("unsubscribe {}:{}", shown(replyTopic), answer.isSuccess());
                printLine("Se completo unsubscribe {}", shown(replyTopic));
            },
            [replyTopic](const Failure& failure) {
                printError("{} it.toString():{}", shown(replyTopic), failure);
            });
}

// Subscribes the one-shot reply handler, then publishes the request.
template <class R>
foundation::rx::Single<R> exchange(const Exchange& exchange, const std::string& parameters) {
    auto [result, emitter] = foundation::rx::Single<R>::pending();
    // Shared because the handler is built before the bus has assigned an id; the subscribe
    // callback below fills the string in and the handler reads it when a reply comes.
    auto subscriptionId = std::make_shared<std::string>();
    // The handler captures this copy, since the Exchange passed in is a temporary that may be gone
    // when the reply arrives.
    const std::string replyTopic = exchange.replyTopic;

    bus::Handler reply = [emitter, subscriptionId, replyTopic](const bus::RequestMessage& s) {
        printLine("Request id from subscriber to {}:{}", shown(replyTopic), bus::idOnLine(s));
        printLine("parameters en {}::{}", shown(replyTopic),
                  platform::jsonOrNull(s.parameters()));
        std::optional<Failure> failure;
        if (s.parameters()) {
            // Covers both reading the record and telling the subscriber, so an exception from
            // either continues on the failure path below.
            try {
                emitter.onSuccess(
                    foundation::record::read<R>(*s.parameters(), foundation::record::Mode::Strict));
                unsubscribe(replyTopic, *subscriptionId);
                return foundation::rx::Single<bus::ResponseMessage>::just(
                    bus::ResponseMessage(s.id(), "OK"));
            } catch (...) {
                failure.emplace(Failure::fromCurrentException());
            }
        } else {
            printError("Se recibió null en el s.parameters del {}", shown(replyTopic));
            failure = Failure("Ocurrió un error interno");
        }
        printError("Ocurrió un error en {} dentro del subscribe", shown(replyTopic));
        printError("{}", *failure);
        // Reached both for a reply without parameters and for one that could not be processed. The
        // same failure goes to the waiting caller and, in the response below, to the sender of the
        // reply.
        emitter.onError(*failure);
        unsubscribe(replyTopic, *subscriptionId);
        return foundation::rx::Single<bus::ResponseMessage>::just(
            bus::ResponseMessage(s.id(), std::nullopt, *failure));
    };

    auto& bus = bus::Bus::bus();
    // Subscribing has to precede publishing, or a reply sent while the request is being published
    // would find no handler.
    bus.subscribe(replyTopic, reply).subscribe([subscriptionId](const bus::ResponseMessage& m) {
        *subscriptionId = m.id().value_or("");
    });
    printLine("subscriptionId:{}", shown(*subscriptionId));

    auto request = bus::MadeRequest::make(exchange.requestId, std::nullopt, parameters);
    const std::string name = exchange.name;
    try {
        bus.publishAsync(exchange.requestTopic, request)
            .subscribe(
                [request, name](const bus::ResponseMessage& answer) {
                    // This answer belongs to the publication and does not settle the result; the
                    // record is read from the reply topic.
                    printLine("respuesta {}:{}", shown(name),
                              platform::jsonOrNull(answer.result()));
                    // The callbacks hold the request by value, and both outcomes complete it.
                    request.complete();
                },
                [request, name](const Failure& failure) {
                    printError("Error {}:{}", shown(name), failure);
                    request.complete();
                });
    } catch (...) {
        // Nobody will reply to a request that was not delivered.
        unsubscribe(replyTopic, *subscriptionId);
        // Rethrown so that the caller sees the bus's failure directly instead of receiving a
        // Single that would stay pending.
        throw;
    }
    return result;
}

}  // namespace

OTPService::Single<GenerateOTPTResponse> ExternalOTPService::sendOTPRequest(
    const std::string& mdn) {
    // The number is passed on whole, because the other overload does the shortening; cutting it
    // here as well would lose six characters.
    return sendOTPRequest(GenerateOTPTDataChild(mdn));
}

OTPService::Single<GenerateOTPTResponse> ExternalOTPService::sendOTPRequest(
    const GenerateOTPTData& data) {
    // The JSON is put together by hand, so escaping keeps a quote or backslash in the number from
    // breaking the string. "1234567" gives {"mdn":"4567"}. A number that is too short throws here,
    // before anything is subscribed.
    const std::string parameters = R"({"mdn":")" + escaped(shortened(data.mdn)) + "\"}";
    printLine("requestSend:{}", platform::json(parameters));
    return exchange<GenerateOTPTResponseChild>(
        {"GENERAR_OTP_T", "GENERAR_OTP_T_RESPONSE", "1", "sendOTPRequest"}, parameters);
}

OTPService::Single<ValidateOTPTResponse> ExternalOTPService::validateOTP(
    const ValidateOTPTData& data) {
    // The number is shortened just as in sendOTPRequest, so both requests name it alike; the
    // password is escaped but otherwise sent as given.
    const std::string parameters =
        R"({"mdn":")" + escaped(shortened(data.mdn)) + R"(","otp":")" + escaped(data.otp) + "\"}";
    printLine("requestValidate:{}", platform::json(parameters));
    return exchange<ValidateOTPTResponseChild>(
        {"VALIDAR_OTP_T", "VALIDAR_OTP_T_RESPONSE", randomId(), "validateOTP"}, parameters);
}

}  // namespace tarvo::login

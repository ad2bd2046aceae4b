// Payments and photo requests: the three requests the host serves itself, and the report of a
// micro-app payment's outcome, which recharges through the core functions and tells the page.

#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "sdktarvo/facade/PaymentMAInfo.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

// A request on a topic only the host serves. Each answer prints `answerLine` and finishes the
// request; the library reads nothing from it. The host hears of no failure: a topic it does not
// serve, like a failing answer stream, is a log line.
void hostRequest(BusCall call, foundation::text::Format<> answerLine) {
    call.hostServed = true;
    AnswerHandlers<bool> handlers;
    handlers.next = [answerLine](const ResponseMessage&, const Reply<bool>& reply) {
        platform::printLine(answerLine);
        reply.complete();
    };
    logFailure(ask(std::move(call), std::move(handlers)),
               failureLine("-------------------------Error:{}"));
}

// How the steps of a payment report print what stopped them.
FailureLine paymentFailureLine() { return failureTextLine("Error{}"); }

// The headers that address "responseRecharge" to the classic page whose instance id is `appId`.
std::string rechargeEventHeaders(const std::string& appId) {
    return R"({   "instanceId": ")" + foundation::json::escaped(appId) +
           R"(",   "eventName":"responseRecharge"})";
}

// The event parameters of a payment that did not go through.
std::string failedPaymentParameters(const Text& description) {
    return R"({"status": "BAD","data": { "descriptionCode": ")" +
           foundation::json::escaped(description.value_or("null")) + R"("}})";
}

// Tells the payment's page; the event request is finished on its first answer.
void sendRechargeEvent(const std::string& appId, std::string parameters) {
    AnswerHandlers<bool> handlers;
    handlers.next = [](const ResponseMessage&, const Reply<bool>& reply) { reply.complete(); };
    logFailure(ask(BusCall{"MICROAPP_EVENTS", getUUID(), std::move(parameters),
                           rechargeEventHeaders(appId)},
                   std::move(handlers)),
               paymentFailureLine());
}

// A number for the recharge's transaction, uniformly from 0 to 999999.
std::int32_t transactionNumber() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(0, 999999)(engine);
}

// Completes a paid payment: the record, with the host's payment method and a transaction
// number, goes to the recharge; its answer goes to the page. A recharge answered without a
// result tells the page of the failure instead.
void recharge(PaymentMAInfo payment, const std::string& paymentMethod,
              const std::string& authorizationId) {
    payment.setPaymentMethod(paymentMethod);
    payment.setTransactionNumber(transactionNumber());
    platform::printLine("---------------responsePaymentMA-----------------");
    platform::printLine("---authorizationId=={}---transactionNumber=={}", authorizationId,
                        payment.transactionNumber());
    platform::printLine("-------------.................-------------------");

    AnswerHandlers<bool> handlers;
    handlers.next = [appId = payment.appId()](const ResponseMessage& answer,
                                              const Reply<bool>& reply) {
        reply.complete();
        platform::printLine("-------------.Recharge Complete.-------------------");
        if (answer.result()) {
            sendRechargeEvent(appId, *answer.result());
        } else {
            sendRechargeEvent(appId, failedPaymentParameters(
                                         answer.error() ? answer.error()->message() : std::nullopt));
        }
    };
    logFailure(ask(BusCall{"recharge", getUUID(),
                           PaymentMAInfoCompanion::companion().serializer().write(payment)},
                   std::move(handlers)),
               paymentFailureLine());
}

}  // namespace

void SDKTarvoApi::takePhoto() {
    hostRequest({"TAKE_PHOTO", "XXXX"},
                "--------------------------ZuriRuvuvuziVuvazuza:::Response Take Photo");
}

foundation::rx::Disposable SDKTarvoApi::generateDisposable() {
    // Not disposed until the host disposes it, and disposing it does nothing.
    return foundation::rx::Disposable([] {});
}

void SDKTarvoApi::responsePayment(const std::string& messageId, const std::string& response) {
    hostRequest({"RESPONSE_PAYMENT", messageId, response},
                "--------------------------ZuriRuvuvuziVuvazuza:::Response Payment");
}

void SDKTarvoApi::requestPayment() {
    hostRequest({"PAYMENT_SERVICE", getUUID(), R"({"key":"value1","key2":"value2"})"},
                "--------------------------ZuriRuvuvuziVuvazuza:::Payment");
}

void SDKTarvoApi::responsePaymentMA(const std::string& responseCode, const Text& errorDescription,
                                    const std::string& authorizationId,
                                    const std::string& originalTrxId,
                                    const std::string& paymentMethod) {
    const bool paid = responseCode == "0";
    const FailureLine stopped = paymentFailureLine();
    getState(originalTrxId, false)
        .subscribe(
            [=](const std::string& stored) {
                // The stored record names the page; without a readable one nobody can be told.
                try {
                    PaymentMAInfo payment = PaymentMAInfoCompanion::companion().serializer().read(
                        stored, foundation::JsonReadMode::Lenient);
                    if (paid) {
                        recharge(std::move(payment), paymentMethod, authorizationId);
                    } else {
                        sendRechargeEvent(payment.appId(), failedPaymentParameters(errorDescription));
                    }
                } catch (...) {
                    stopped(Failure::fromCurrentException());
                }
            },
            [stopped](const Failure& failure) { stopped(failure); });
}

}  // namespace tarvo::facade

// Payments and photo requests: the three requests the host serves itself.

#include <string>
#include <utility>

#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"

namespace tarvo::facade {

namespace {

// A request on a topic only the host serves. Each answer prints `answerLine` and finishes the
// request; the library reads nothing from it. The host hears of no failure: a topic it does not
// serve, like a failing answer stream, is a log line.
void hostRequest(BusCall call, std::string answerLine) {
    AnswerHandlers<bool> handlers;
    handlers.next = [answerLine = std::move(answerLine)](const ResponseMessage&,
                                                         const Reply<bool>& reply) {
        platform::printLine(answerLine);
        reply.complete();
    };
    logFailure(ask(std::move(call), std::move(handlers)),
               failureLine("-------------------------Error:"));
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

}  // namespace tarvo::facade

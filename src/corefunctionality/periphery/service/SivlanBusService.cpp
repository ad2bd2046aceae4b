#include "corefunctionality/periphery/service/SivlanBusService.hpp"

#include "bus/service/Bus.hpp"
#include "platform/Log.hpp"

namespace tarvo::corefunctionality {

using foundation::Failure;
using platform::printLine;

foundation::rx::Single<std::string> SivlanBusService::getToken() {
    auto [token, emitter] = foundation::rx::Single<std::string>::pending();
    try {
        bus::RequestMessage request("getToken", "", "");
        auto answers = bus::Bus::bus().publishAsync("getToken", request);
        // The observer holds the request until its answer has come; completing the request
        // then lets both go. A later second answer is refused by the completed request.
        answers.subscribe(foundation::rx::Observer<bus::ResponseMessage>{
            .onNext =
                [emitter, request](const bus::ResponseMessage& answer) {
                    printLine("Se obtuvo el token");
                    emitter.onSuccess(answer.result().value_or(""));
                    request.complete();
                },
            .onError =
                [emitter, request](const Failure& failure) {
                    printLine("Error:" + failure.messageOrNull());
                    emitter.onSuccess("");
                    request.complete();
                },
        });
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        const auto cause = failure.cause();
        printLine("getToken:::: Error ");
        printLine(cause ? cause->text() : "null");
        printLine(failure.messageOrNull());
        emitter.onSuccess("");
    }
    return token;
}

}  // namespace tarvo::corefunctionality

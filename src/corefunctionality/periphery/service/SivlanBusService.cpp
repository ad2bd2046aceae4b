#include "corefunctionality/periphery/service/SivlanBusService.hpp"

#include <memory>
#include <utility>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::corefunctionality {

using foundation::Failure;
using platform::messageOf;
using platform::printError;
using platform::printLine;

foundation::rx::Single<std::string> SivlanBusService::getToken() {
    auto [token, emitter] = foundation::rx::Single<std::string>::pending();
    try {
        auto request = bus::MadeRequest::make("getToken", "", "");
        auto answers = bus::Bus::bus().publishAsync("getToken", request);
        // The observer holds the request until its answer has come (a request nobody holds
        // takes no answers); then the lookup completes the request and lets go of it. A later
        // second answer finds nobody listening.
        auto subscription = std::make_shared<foundation::rx::Disposable>();
        auto finish = [emitter, request, subscription](std::string value) {
            emitter.onSuccess(std::move(value));
            request.complete();
            subscription->dispose();
        };
        *subscription = answers.subscribe(foundation::rx::Observer<bus::ResponseMessage>{
            .onNext =
                [finish](const bus::ResponseMessage& answer) {
                    printLine("Se obtuvo el token");
                    finish(answer.result().value_or(""));
                },
            .onError =
                [finish](const Failure& failure) {
                    printError("Error:{}", messageOf(failure));
                    finish("");
                },
        });
        if (token.isSettled()) subscription->dispose();  // answered during the publish
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        printError("getToken:::: Error ");
        printError("{}", failure.cause());
        printError("{}", messageOf(failure));
        emitter.onSuccess("");
    }
    return token;
}

}  // namespace tarvo::corefunctionality

/*
 * Both outcomes settle the answer stream through onSuccess, so a subscriber tells them apart by
 * the message's error.
 */
#include "login/model/GenerateObserver.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::login {

void GenerateObserver::emitResult(std::string result) const {
    singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, std::move(result)));
}

void GenerateObserver::onError(const foundation::Failure& failure) const {
    try {
        singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, std::nullopt, failure));
    } catch (...) {
        // A throw here would otherwise reach whoever delivered the original failure.
        platform::printError("Ignorada:{}", foundation::Failure::fromCurrentException());
    }
}

}  // namespace tarvo::login

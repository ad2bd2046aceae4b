/*
 * Settles the request's emitter with one ResponseMessage: even a failure goes out through
 * onSuccess, as an answer that carries it, so the stream itself does not fail.
 */
#include "corefunctionality/model/GenerateObserver.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::corefunctionality {

void GenerateObserver::onNext(const std::optional<std::string>& value) const {
    // An absent value and the text "null" produce the same answer; the log call gets the optional
    // itself.
    const std::string text = value.value_or("null");
    platform::printLine("CoreFunctionality_GenerateObserver_onNext_Retorno:{}",
                        platform::jsonOrNull(value));
    singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, text));
}

void GenerateObserver::onError(const foundation::Failure& failure) const {
    try {
        // An emitter that has already answered refuses quietly.
        singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, std::nullopt, failure));
    } catch (...) {
        platform::printError("Ignorada:{}", foundation::Failure::fromCurrentException());
    }
}

}  // namespace tarvo::corefunctionality

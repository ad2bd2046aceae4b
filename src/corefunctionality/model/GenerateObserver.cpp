#include "corefunctionality/model/GenerateObserver.hpp"

#include "platform/LogLine.hpp"
#include "platform/LogMask.hpp"

namespace tarvo::corefunctionality {

void GenerateObserver::onNext(const std::optional<std::string>& value) const {
    const std::string text = value.value_or("null");
    platform::printText("CoreFunctionality_GenerateObserver_onNext_Retorno:" +
                        platform::LogMask::masked(text));
    singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, text));
}

void GenerateObserver::onError(const foundation::Failure& failure) const {
    try {
        // An emitter that has already answered refuses quietly.
        singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, std::nullopt, failure));
    } catch (...) {
        platform::printTextError("Ignorada:" +
                             platform::LogMask::masked(foundation::Failure::fromCurrentException().text()));
    }
}

}  // namespace tarvo::corefunctionality

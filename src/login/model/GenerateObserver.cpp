#include "login/model/GenerateObserver.hpp"

#include "platform/LogLine.hpp"
#include "platform/LogMask.hpp"

namespace tarvo::login {

void GenerateObserver::emitResult(std::string result) const {
    singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, std::move(result)));
}

void GenerateObserver::onError(const foundation::Failure& failure) const {
    try {
        singleEmitter_.onSuccess(bus::ResponseMessage(transactionID_, std::nullopt, failure));
    } catch (...) {
        platform::printTextError("Ignorada:" + platform::LogMask::masked(
                                               foundation::Failure::fromCurrentException().text()));
    }
}

}  // namespace tarvo::login

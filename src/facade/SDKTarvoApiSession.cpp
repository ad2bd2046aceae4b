// Sign-in, session and user info: one identity topic per operation, the answer handed to the
// host as it came.
#include "facade/RequestPattern.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/record/Record.hpp"
#include "login/model/LoginCredentialsChild.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

// An identity request for the current session: a fresh id, empty headers and parameters.
BusCall sessionCall(const std::string& topic) { return BusCall{topic, getUUID()}; }

}  // namespace

Single<Text> SDKTarvoApi::login(const std::string& userName, const std::string& password) {
    const BusCall call{"login", getUUID(),
                       foundation::record::write(login::LoginCredentialsChild(userName, password))};
    platform::printLine("start operation Login:{}", platform::shown(call.id));
    // The answer is the session token record: the line shows it hidden, never its text.
    return successTesting(
        [id = call.id](const ResponseMessage& answer) {
            platform::printLine("{} login{}", platform::shown(id), answer.result());
        },
        call, true);
}

Single<bool> SDKTarvoApi::logout() {
    return successTesting("logout", sessionCall("logout"), true).map([](const Text&) {
        return true;
    });
}

Single<Text> SDKTarvoApi::getUserInfo() {
    return successTesting("getUserInfo", sessionCall("getUserInfo"), true);
}

Single<Text> SDKTarvoApi::getUserInfoComplete() {
    return successTesting("getUserInfoComplete", sessionCall("getUserInfoComplete"), true);
}

Single<Text> SDKTarvoApi::getToken() {
    platform::printLine("*******invoking gettoken*********");
    return successTesting("getToken", sessionCall("getToken"), true);
}

void SDKTarvoApi::removeToken() {
    platform::printLine("#### removeToken()");
    // Nobody waits for the outcome: it shows in the log only, and the request stays open.
    const BusCall call{"removeToken", "1", "{}", std::nullopt};
    try {
        const auto request = bus::MadeRequest::make(call.id, call.headers, call.parameters);
        bus::Bus::bus().publishAsync(call.topic, request).subscribe(
            [](const ResponseMessage& answer) {
                platform::printLine("onNext...........");
                if (answer.isSuccess()) {
                    platform::printLine("it.result:{}", answerValue(answer.result()));
                }
            },
            [](const Failure&) { platform::printError("onError..........."); });
    } catch (...) {
        platform::printError("removeToken: {}", refusedPublish(call));
    }
}

}  // namespace tarvo::facade

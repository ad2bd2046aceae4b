// Screens the host opens through the facade: the login web app at its routes, any site in the
// minimal frame, and the ID-card scan for the signed-in user.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "sdktarvo/facade/UserInfo.hpp"

namespace tarvo::facade {

namespace {

// Asks the identity side who is signed in and hands `use` that user's name. An error answer
// (nobody is signed in) ends the operation without a word; a failing answer stream, a user
// that cannot be read and a failing `use` are error lines. The host is told of nothing.
void withSignedInUser(std::function<void(const std::string& userName)> use) {
    AnswerHandlers<bool> handlers;
    handlers.next = [use = std::move(use)](const ResponseMessage& answer,
                                           const Reply<bool>& reply) {
        reply.complete();
        if (!answer.isSuccess()) return;
        const UserInfo user = UserInfoCompanion::companion().serializer().read(
            answer.result().value_or(std::string()), foundation::JsonReadMode::Lenient);
        use(user.username());
    };
    logFailure(ask(BusCall{"getUserInfo", getUUID()}, std::move(handlers)),
               failureLine("Error:", FailureShown::TextForm));
}

}  // namespace

void SDKTarvoApi::scanIFE(std::shared_ptr<resourcedevice::OCRINEFunctionalityService> ocr) {
    withSignedInUser([ocr = std::move(ocr)](const std::string& userName) {
        if (ocr) ocr->scanINE(userName);
    });
}

}  // namespace tarvo::facade

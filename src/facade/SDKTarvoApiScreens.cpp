// Screens the host opens through the facade: the login web app at its routes, any site in the
// minimal frame, and the ID-card scan for the signed-in user.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "facade/ActivityWrapper.hpp"
#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "facade/ScreenSettings.hpp"
#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/LogLine.hpp"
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
               failureTextLine("Error:{}"));
}

// The host's wrapper, or an error line when it handed none.
const ActivityWrapper* wrapperOrLine(const std::shared_ptr<ActivityWrapper>& aw,
                                     const char* opener) {
    if (!aw) platform::printError("{}: {}", platform::shown(opener), missingWrapper());
    return aw.get();
}

// Opens the login web app at `route`. Whatever escapes the wrapper is one line with its
// message, and the host's call returns normally.
void openLogin(const std::shared_ptr<ActivityWrapper>& aw, const char* route, bool isBackDisabled,
               bool disableTopBar) noexcept {
    try {
        if (const auto* wrapper = wrapperOrLine(aw, "showLogin")) {
            wrapper->showLogin(std::string(route), isBackDisabled, disableTopBar);
        }
    } catch (...) {
        platform::printLine(
            "{}", foundation::text::messageOf(foundation::Failure::fromCurrentException()));
    }
}

constexpr char kShowProfileLine[] = "---------------Show profile--------";

}  // namespace

void SDKTarvoApi::showLogin(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                            bool disableTopBar) {
    openLogin(aw, "home", isBackDisabled, disableTopBar);
}

void SDKTarvoApi::showChangePassword(const std::shared_ptr<ActivityWrapper>& aw,
                                     bool isBackDisabled, bool disableTopBar) {
    openLogin(aw, "changePassword", isBackDisabled, disableTopBar);
}

void SDKTarvoApi::showProfile(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                              bool disableTopBar) {
    platform::printLine(kShowProfileLine);
    openLogin(aw, "accountRegister", isBackDisabled, disableTopBar);
}

void SDKTarvoApi::showChangeEmail(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                                  bool disableTopBar) {
    platform::printLine(kShowProfileLine);
    openLogin(aw, "signUpQ5Account", isBackDisabled, disableTopBar);
}

void SDKTarvoApi::showSite(const std::shared_ptr<ActivityWrapper>& aw, const std::string& url,
                           bool isBackDisabled, bool disableTopBar) {
    if (const auto* wrapper = wrapperOrLine(aw, "showSite")) {
        wrapper->showSite(url, isBackDisabled, disableTopBar);
    }
}

void SDKTarvoApi::showCercaDeMi(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                                bool disableTopBar, const std::string& url,
                                const std::string& params) {
    if (const auto* wrapper = wrapperOrLine(aw, "showCercaDeMi")) {
        wrapper->showSite(url + params, isBackDisabled, disableTopBar);
    }
}

void SDKTarvoApi::scanIFEIOS(const std::shared_ptr<ActivityWrapper>& aw) {
    if (!wrapperOrLine(aw, "scanIFEIOS")) return;
    withSignedInUser([aw](const std::string& userName) { aw->showOCR(userName); });
}

void SDKTarvoApi::scanIFE(std::shared_ptr<resourcedevice::OCRINEFunctionalityService> ocr) {
    withSignedInUser([ocr = std::move(ocr)](const std::string& userName) {
        if (ocr) ocr->scanINE(userName);
    });
}

}  // namespace tarvo::facade

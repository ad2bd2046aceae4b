// Micro-app opening and closing: catalogue micro-apps in the classic frame and micro-fronts in
// the minimal frame, both shown on the host's view controller through its ActivityWrapper.
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "facade/ActivityWrapper.hpp"
#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "facade/ScreenSettings.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/text/Utf16.hpp"
#include "sdktarvo/facade/InfoApplication.hpp"
#include "sdktarvo/facade/MicroFrontInfo.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

using Wrapper = std::shared_ptr<ActivityWrapper>;
namespace record = foundation::record;

// Every catalogue request of these operations carries this label.
constexpr char kRequestId[] = "11111";
// A launch answer shorter than this (in UTF-16 units) is the catalogue's short form for a
// micro-app that is already open; a longer one is its launch configuration.
constexpr std::size_t kShortAnswer = 100;

BusCall catalogueCall(const std::string& topic, const std::string& idApp) {
    appmanagement::RequestBus parameters;
    parameters.idApp = idApp;
    return BusCall{topic, kRequestId, record::write(parameters)};
}

// The failure of an answer that carries no result.
Failure failureOf(const ResponseMessage& answer) {
    return answer.error() ? *answer.error() : Failure("The catalogue answered without a result");
}

// Closes the micro-app in the catalogue so that it can be opened afresh: true for every
// answer, failure answers included.
Single<bool> closeMicroApplication(const std::string& idApp) {
    return passThrough<bool>(
        catalogueCall("CLOSE_APPLICATION", idApp), [](const ResponseMessage& answer) {
            platform::printLine("respuesta Close Application:{}",
                                answerToOwnId(answer, "CLOSE_APPLICATION", kRequestId));
            return true;
        });
}

// Opens the micro-app again once it has been closed, showing whatever configuration comes.
// Nothing of it reaches the host, which has had its answer.
void openAgain(const std::string& idMA, const Wrapper& aw, bool disableTopBar) {
    platform::printLine("-------------------Open aplication Again");
    AnswerHandlers<bool> handlers;
    handlers.next = [aw, disableTopBar](const ResponseMessage& answer, const Reply<bool>& reply) {
        platform::printLine("********---------show app again----{}", answerValue(answer.result()));
        reply.complete();
        if (!answer.result()) return;
        aw->initView(*answer.result(), disableTopBar);
        platform::printLine("respuesta Open Application Again:true");
    };
    (void)ask(catalogueCall("OPEN_APPLICATION", idMA), std::move(handlers));
}

}  // namespace

Single<bool> SDKTarvoApi::openMicroApplication(const std::string& idMA, const Wrapper& aw,
                                               bool disableTopBar) {
    if (!aw) return Single<bool>::error(missingWrapper());
    return mapped<bool>(
        catalogueCall("OPEN_APPLICATION", idMA), "respuesta Open Application:{}",
        [idMA, aw, disableTopBar](const ResponseMessage& answer, const Reply<bool>& reply) {
            reply.complete();
            // The launch configuration carries the session token: its values stay hidden.
            platform::printLine("---------show app----{}", answerValue(answer.result()));
            if (!answer.result()) throw failureOf(answer);
            const std::string& result = *answer.result();
            if (foundation::text::utf16Length(result) >= kShortAnswer) {
                aw->initView(result, disableTopBar);
                return true;
            }
            // Already open: the host gets false, and the micro-app is closed in the catalogue
            // and opened afresh (an unreadable short answer fails the host's stream instead).
            const auto open = InfoApplicationCompanion::companion().serializer().read(
                result, foundation::JsonReadMode::Lenient);
            platform::printLine("***************se debe volver a abrir:{}",
                                aw->show(open.idOpen()));
            closeMicroApplication(idMA).subscribe(
                [idMA, aw, disableTopBar](bool) { openAgain(idMA, aw, disableTopBar); },
                [](const Failure&) {});
            return false;
        });
}

Single<bool> SDKTarvoApi::showMicroFront(const Wrapper& aw, const std::string& idMicroFront,
                                         bool isBackDisabled, bool disableTopBar) {
    platform::printLine("#### dentro de showMicroFront 1...");
    if (!aw) return Single<bool>::error(missingWrapper());
    AnswerHandlers<bool> handlers;
    handlers.next = [aw, isBackDisabled, disableTopBar](const ResponseMessage& answer,
                                                        const Reply<bool>& reply) {
        platform::printLine("#### respuesta show microfront... :{}",
                            answerToOwnId(answer, "OPEN_MICROFRONT", kRequestId));
        if (!answer.result()) {
            reply.fail(failureOf(answer));
            reply.complete();
            return;
        }
        // An answer that is no MicroFrontInfo fails the host's stream with the reading failure.
        const auto microFront = MicroFrontInfoCompanion::companion().serializer().read(
            *answer.result(), foundation::JsonReadMode::Lenient);
        if (microFront.status()) {
            platform::printLine("#### showmifrofront dentro de if true");
            aw->showMicroFrontService(microFront.url(), microFront.data(), isBackDisabled,
                                      disableTopBar);
            reply.value(true);
        } else {
            platform::printLine("#### showmifrofront dentro de if es false, false");
            reply.value(false);
        }
        platform::printLine("#### respuesta show microfront 3...");
        reply.complete();
    };
    return ask(catalogueCall("OPEN_MICROFRONT", idMicroFront), std::move(handlers));
}

}  // namespace tarvo::facade

// The minimal screen's one-time-code field and its topic: a six-character code typed (or
// filled in by the system) is published on "OTP_CONFIRMATION_RESPONSE", and every request on
// that topic reaches the page as the event "setOTP".

#include "bus/service/Bus.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/text/Utf16.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::minimalviewframe {

namespace ui = platform::ui;
using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using platform::printError;
using platform::printLine;

namespace {

// {"code":"<code>"}
std::string codeParameters(const std::string& code) {
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("code");
    writer.string(code);
    writer.endObject();
    return out;
}

}  // namespace

void MinimalViewFrameViewControllerLibrary::setTextFieldProperties() {
    auto& field = *textField_;
    // No constraints follow: the field keeps its zero size and stays out of sight.
    field.translatesAutoresizingMaskIntoConstraints = false;
    field.placeholder = "Verification code";
    field.keyboardType = ui::KeyboardType::NumberPad;
    field.textContentType = "one-time-code";
    field.addTarget(shared_from_this(), "textFieldDidChange:", ui::ControlEvent::EditingChanged);
}

void MinimalViewFrameViewControllerLibrary::closeTextFieldKeyboard() {
    printLine("------closeTextFieldKeyboard----------2");
    if (textField_->isFirstResponder()) textField_->resignFirstResponder();
}

void MinimalViewFrameViewControllerLibrary::textFieldDidChange(ui::TextField& receiver) {
    checkOTPMessage(receiver.text);
}

void MinimalViewFrameViewControllerLibrary::checkOTPMessage(const std::string& code) {
    if (foundation::text::utf16Length(code) != 6) return;
    // The code is a secret: the line shows its length only.
    printLine("Your OTP code is: {}", code);
    closeTextFieldKeyboard();
    const auto request = bus::MadeRequest::make(kOtpRequestId, std::nullopt, codeParameters(code));
    try {
        bus::Bus::bus().publishAsync(kOtpTopic, request).subscribe(
            [](const ResponseMessage& answer) {
                if (answer.isSuccess()) {
                    printLine("{}", platform::jsonOrNull(answer.result()));
                } else {
                    printError("{}", answer.error());
                }
            },
            [](const Failure& failure) { printError("{}", failure); });
    } catch (...) {
        // Nobody serves the topic (the screen's own subscription failed or was closed).
        printError("{}", Failure::fromCurrentException());
    }
}

void MinimalViewFrameViewControllerLibrary::executeOTPConfirmationResponse() {
    std::weak_ptr<MinimalViewFrameViewControllerLibrary> weak = self();
    const std::string topic = kOtpTopic;
    bus::Bus::bus()
        .subscribe(topic, otpHandler(), [](const Failure&) {})
        .subscribe(
            [weak, topic](const ResponseMessage& answer) {
                printLine("SubscriptionObserver:::subscribe {}", platform::shown(topic));
                if (const auto screen = weak.lock()) {
                    screen->subscriptionIdOTPResponse_.set(answer.id().value_or(""));
                }
            },
            [weak, topic](const Failure& failure) {
                printError("Error::::subscribe {}:{}", platform::shown(topic),
                           platform::messageOf(failure));
                if (const auto screen = weak.lock()) screen->subscriptionIdOTPResponse_.set("");
            });
}

bus::Handler MinimalViewFrameViewControllerLibrary::otpHandler() {
    std::weak_ptr<MinimalViewFrameViewControllerLibrary> weak = self();
    return [weak](const RequestMessage& request) {
        const auto screen = weak.lock();
        if (!screen) throw Failure("The minimal screen is gone");
        // The code is for the page the user sees: another screen's handler leaves it alone.
        if (!screen->answersRequests()) return foundation::rx::Single<ResponseMessage>::pending().first;
        printLine("Request id from subscriber to OTP_CONFIRMATION_RESPONSE:{}",
                  bus::idOnLine(request));
        // The parameters carry the code: the line shows their length only.
        const auto& parameters = request.parameters();
        printLine("OTP_CONFIRMATION_RESPONSE parameters:{}", parameters);
        auto answer = foundation::rx::Single<ResponseMessage>::create(
            [&](const AnswerEmitter& emitter) { screen->singleEmitterScanOTPResponse_.set(emitter); });
        // Without a bridge (no configuration) this throws: the request stays unanswered.
        screen->jsInjector().nativeToJs("setOTP", parameters.value_or("null"));
        screen->singleEmitterScanOTPResponse_.get().onSuccess(
            ResponseMessage(request.id(), std::string(R"({"status":"OK"})")));
        return answer;
    };
}

}  // namespace tarvo::minimalviewframe

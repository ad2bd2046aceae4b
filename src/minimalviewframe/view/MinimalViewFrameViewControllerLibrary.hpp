#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bus/core/boundary/Subscribable.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/LateInit.hpp"
#include "foundation/rx/Single.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "minimalviewframe/view/MinimalViewFrame.hpp"
#include "minimalviewframe/view/NativeOperations.hpp"
#include "platform/KeyboardNotifications.hpp"
#include "platform/PathMonitor.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"
#include "viewframe/view/FrameScreenSupport.hpp"

namespace tarvo::minimalviewframe {

// The minimal frame's screen: one micro-app page (or the login web app) under the minimal
// chrome. It hands the page's five script messages to the bridge or the chrome, serves the
// chrome's back and close buttons, scrolls the page back when the keyboard hides, watches the
// network path to show the no-internet dialog, and carries an invisible one-time-code field
// whose six-character codes it publishes on "OTP_CONFIRMATION_RESPONSE" and hands to the page
// as the event "setOTP". Its native operations ("EXECUTE_Minimal_View") are a NativeOperations
// it owns.
//
// Built as the classic screen is: std::make_shared from an empty coder and the environment,
// then customInit once. The host controller is held weakly.
//
// Several minimal screens may be open at once, each serving both topics; only the one on top
// (the last one set up and not closed: the one the user sees) answers a request, so one native
// operation opens one scanner and one code reaches one page.
//
// Closing, by the close button or by the page's "closeActivity", unsubscribes the screen's
// topics and lets go of the screen (letGo): its root view leaves the host's view, the page's
// messages and the bridge's late answers are dropped, and the keyboard and network watches
// end. The button also pops the host's navigation stack, the page's call pops or dismisses as
// the bridge decides, each through the controller that holds the screen when it closes (in
// whichever window shows it then, not the one it was made for). A screen closes once: its
// close run again (a second tap, the button's action through performAction, a late
// "closeActivity") does nothing, so the screen the host opened in its place stays. Destroying
// the screen ends whatever is left, so no callback reaches a screen that is gone. Main thread
// only.
class MinimalViewFrameViewControllerLibrary final : public platform::ui::ViewController,
                                                    public viewframe::ScriptMessageHandler,
                                                    public NativeOperations::Screen {
public:
    using AnswerEmitter = foundation::rx::SingleEmitter<bus::ResponseMessage>;

    static constexpr std::string_view kClassName = "MinimalViewFrameViewControllerLibrary";
    static constexpr const char* kOtpTopic = "OTP_CONFIRMATION_RESPONSE";
    // The id of the requests the screen publishes with a typed code.
    static constexpr const char* kOtpRequestId = "16";

    // The web view comes from the environment's web-view factory.
    MinimalViewFrameViewControllerLibrary(
        const platform::ui::Coder& coder,
        std::shared_ptr<const platform::ui::ScreenEnvironment> env);
    ~MinimalViewFrameViewControllerLibrary() override;

    std::string_view className() const override { return kClassName; }

    // Keeps the launch configuration `data` and the host controller `uiVC`, builds the chrome
    // and the bridge (`path`: the web app's start path) when `data` is not empty, and
    // subscribes the screen's topics. Raises nothing of its own steps' failures: they are
    // logged.
    void customInit(const std::string& data,
                    const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar,
                    std::optional<std::string> path);

    const std::shared_ptr<platform::ui::WebViewHost>& webView() const { return webView_; }
    const std::shared_ptr<platform::ui::ViewController>& alertViewController() const {
        return alertViewController_;
    }
    const std::shared_ptr<platform::ui::TextField>& textField() const { return textField_; }
    // The rest fail, naming the field, before customInit has set them (the chrome and the
    // bridge exist only with a configuration).
    const std::string& payload() const { return payload_.get(); }
    // Absent once the host controller is gone.
    std::shared_ptr<platform::ui::ViewController> uiViewController() const {
        return uiViewController_.get().lock();
    }
    const std::shared_ptr<MinimalViewFrame>& vFrame() const { return vFrame_.get(); }
    JavascriptInjector& jsInjector() const { return *jsInjector_.get(); }
    NativeOperations& nativeOperations() const { return *nativeOperations_; }
    // Empty when subscribing failed.
    const std::string& subscriptionIdOTPResponse() const {
        return subscriptionIdOTPResponse_.get();
    }

    void didReceiveScriptMessage(const platform::ScriptMessage& message) override;
    // Serves "EXECUTE_Minimal_View" through the native operations.
    void executeFunctionalView();
    void minimalGoBackAction();
    void minimalCloseAction();
    // The page's "closeActivity": its close begins, so that a host told of it cannot show the
    // screen again (closedForGood), then the topics are unsubscribed (with close's log lines),
    // `takeOff` takes the screen off what holds it and the screen lets go. Once only.
    void closeScreen(const std::function<void()>& takeOff);
    // From the first step of its close on, by the cross or the page.
    bool closedForGood() const override { return close_.closed(); }
    void keyboardWillShow();
    void keyboardWillHide();
    // Starts the network watch (once).
    void checkInternetConnection();
    // The no-internet dialog over this screen, unless it is shown already.
    void showAlertView();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- the one-time-code field ---

    // Makes the field a number-pad one-time-code field whose edits reach textFieldDidChange.
    void setTextFieldProperties() override;
    // Takes the focus from the field, if it has it.
    void closeTextFieldKeyboard() override;
    void textFieldDidChange(platform::ui::TextField& receiver);
    // Publishes `code` when it is exactly six UTF-16 units long.
    void checkOTPMessage(const std::string& code);
    // Serves "OTP_CONFIRMATION_RESPONSE": each request's parameters reach the page as "setOTP"
    // and the request is answered {"status":"OK"} under its own id.
    void executeOTPConfirmationResponse();

    // What the native operations ask of the screen.
    std::shared_ptr<platform::ui::ViewController> hostController() override;
    platform::ui::ViewController& alertPresenter() override { return *this; }
    // Only the screen on top answers the native operations and the codes.
    bool answersRequests() override;

private:
    std::shared_ptr<MinimalViewFrameViewControllerLibrary> self();
    void paymentServicesConfig(const std::string& operationId, viewframe::AskingDocument asked);
    bus::Handler otpHandler();
    // Ends the code topic's subscription without a line, unless close did (the native
    // operations end their own).
    void unsubscribeQuietly();
    // Close's unsubscriptions, each with its lines.
    void unsubscribeTopics();
    // Once closed: off the list of open screens, out of the host's view, deaf to the page and
    // its watches.
    void letGo();
    // The steps of a close that has begun, shared by the cross and the page: the topics are
    // unsubscribed, `takeOff` takes the screen off what holds it, and the screen lets go. The
    // caller holds the screen meanwhile: taking it off may release what held it.
    void finishClose(const std::function<void()>& takeOff);
    // The cross's way off: the screen taken off where it shows now, with its lines; answers
    // what it popped.
    std::vector<std::shared_ptr<platform::ui::ViewController>> takeOffByCross();
    void stopListeningToThePage();

    // Declared first: the bridge below evaluates in it until its own end.
    std::shared_ptr<platform::ui::WebViewHost> webView_;
    foundation::LateInit<std::string> payload_{"payload"};
    foundation::LateInit<std::weak_ptr<platform::ui::ViewController>> uiViewController_{
        "uiViewController"};
    foundation::LateInit<std::shared_ptr<MinimalViewFrame>> vFrame_{"vFrame"};
    foundation::LateInit<std::unique_ptr<JavascriptInjector>> jsInjector_{"jsInjector"};
    std::shared_ptr<platform::ui::ViewController> alertViewController_;
    std::shared_ptr<platform::ui::TextField> textField_;
    foundation::LateInit<AnswerEmitter> singleEmitterScanOTPResponse_{
        "singleEmitterScanOTPResponse"};
    foundation::LateInit<std::string> subscriptionIdOTPResponse_{"subscriptionIdOTPResponse"};
    viewframe::CloseOnce close_;
    // Holds the emitter slot, the subscription id and the location service; it reaches the
    // screen only while it lives.
    std::unique_ptr<NativeOperations> nativeOperations_;
    std::vector<platform::KeyboardNotifications::Token> keyboardObservers_;
    // Destroying it ends the watch.
    std::unique_ptr<platform::PathMonitor> monitor_;
};

}  // namespace tarvo::minimalviewframe

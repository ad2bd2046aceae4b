#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "minimalviewframe/configuration/MinimalFactory.hpp"
#include "minimalviewframe/core/MapDirections.hpp"
#include "minimalviewframe/core/ScreenNavigator.hpp"
#include "minimalviewframe/model/ios/IOSCreateProfile.hpp"
#include "minimalviewframe/model/ios/MinimalRequest.hpp"
#include "platform/WebView.hpp"
#include "platform/ui/ViewController.hpp"
#include "viewframe/core/userstory/BaseJsApiInterface.hpp"
#include "viewframe/view/FrameScreenSupport.hpp"

namespace tarvo::minimalviewframe {

// The native end of the minimal frame's bridge. The screen hands it the page's "minimal" and
// "_tarvoBridge_" messages (`manager`), "appLoadFinish" and "getpaymentServicesConfig", its
// back button and the one-time codes it receives; it runs the page's 29 operations and
// answers each in the page, by evaluating
//   executeReturnOperationSuccess('<operationId>','<result>')
//   executeReturnOperationFailed('<operationId>','{"message":"<reason>"}');
// An absent result or reason is the word null. Every value is an escaped string literal (the
// failure object is written by the JSON writer first), so no value can end its literal or run
// as code, and ordinary values come out byte-identical. What a page function returns is not
// read; a call that fails in the page is an error line (`viewframe::runPageCall`).
//
// 25 operations publish on the bus (MinimalFactory) and answer from the topic's first answer;
// "closeActivity", "getQueryBalance", "openLocation" and "openLocationInWaze" answer
// themselves. The bridge keeps nothing between calls and cancels nothing: an answer that comes
// later is evaluated while the injector lives, and runs only while the page still shows the
// document that asked; it is dropped with a log line otherwise. The screen hands in each message
// with the document that posted it (`viewframe::AskingDocument`): every answer to it, given at
// once or when its operation's topic answers, names that document.
//
// Only `manager` throws: for an envelope it cannot read and a name it does not know (the page
// is then not answered). Main thread only; the web view must outlive the injector.
class JavascriptInjector final : public viewframe::BaseJsApiInterface {
public:
    using Text = std::optional<std::string>;

    struct Ports {
        // The platform's view controllers when not given.
        std::shared_ptr<ScreenNavigator> navigator;
        // Without it the two map operations answer a failure call.
        std::shared_ptr<MapDirections> mapDirections;
        // The screen's close, run around `takeOff` (what takes the screen off what holds it):
        // the screen begins its close before it, so that a host told of the close during it
        // finds the screen closed for good and cannot show it again, and lets go of what it
        // holds after it, as its close button does; a screen closed already runs nothing.
        // Without it, "closeActivity" runs `takeOff` alone.
        std::function<void(const std::function<void()>& takeOff)> closeScreen;
        // What holds the screen when "closeActivity" runs, and whether it dismisses the screen,
        // pops its navigation stack or lets the screen leave its view: the screen may show in
        // another window than `root`'s by then, held otherwise than it was made. Without it,
        // `root`, dismissed without the top bar and popped with it.
        std::function<viewframe::HeldClose()> holder;
    };

    // `root` is the host's controller the screen was given (may be none); `disableTopBar`
    // whether the screen shows without its top bar; `path` the web app's start path.
    JavascriptInjector(platform::WebView& webView, std::weak_ptr<platform::ui::ViewController> root,
                       bool disableTopBar, Text path, Ports ports = {});
    ~JavascriptInjector() override;
    JavascriptInjector(const JavascriptInjector&) = delete;
    JavascriptInjector& operator=(const JavascriptInjector&) = delete;

    const Text& path() const { return path_; }

    // --- page calls ---

    // Prints the body and, when there is a start path, redirects the page to it.
    void appLoadFinish(const std::string& body) override;
    // The success call; answers true. For the document the message being handled came from;
    // called by a host outside one, for the document the page shows now.
    bool executeReturnOperationSuccess(const std::string& operationId,
                                       const std::string& result) override;
    // The success call for the document `asked`; answers true.
    bool executeReturnOperationSuccess(const std::string& operationId, const std::string& result,
                                       viewframe::AskingDocument asked) override;
    // The success call with a result that may be absent: an absent result is the word null.
    void executeReturnOperationSuccess(const std::string& operationId, const Text& result);
    // The failure call, for the document as the success call; its reason is the failure's
    // message, or the word null. Its line is the call's name alone: the reason reaches the page,
    // not the log.
    void executeReturnOperationFailed(const std::string& operationId,
                                      const foundation::Failure& failure);
    // nativeToJavascript('<text>'): the text as a string, never as code.
    void jsToNative(const std::string& text) override;
    bool nativeToJs(const std::string& text) override;
    // _onEvent_('<eventName>', '<payload>'); false, and nothing evaluated, when either is
    // empty.
    bool nativeToJs(const std::string& eventName, const std::string& payload) override;
    // goBackAction(); answers true.
    bool goBackMicroAppAction() override;
    // Answers the page's payment configuration request: the success call with
    // {"data":"<dataPayment>"}, or the failure call with the reason {"msg":"404"} when there is
    // none. For the document the page shows now: a caller with no page message behind it.
    void getpaymentServicesConfig(const std::string& operationId, const Text& dataPayment);
    // The same, for the request the document `asked` made: what the screen calls.
    void getpaymentServicesConfig(const std::string& operationId, const Text& dataPayment,
                                  viewframe::AskingDocument asked);

    // The answers still to come of the operations started so far are dropped with a log line,
    // as once the injector is gone: the screen was closed.
    void stopAnswering();

    // Reads the page's envelope and starts the operation it names. Throws the reader's failure,
    // or a failure "La funcion '<name>' no esta soportada". Answers go to the document the page
    // shows now: this form is for a caller with no page message behind it, as a page may move
    // on before its answers come.
    void manager(const std::string& body);
    // The same for an envelope the document `asked` posted, which the screen hands over: its
    // answers go to that document.
    void manager(const std::string& body, viewframe::AskingDocument asked);

    // The names `manager` knows, in the order it tries them.
    static std::vector<std::string_view> operationNames();

    // --- operations, each answering the page under `operationId` ---
    // Started by `manager`, they answer the document that posted the envelope; called by a host
    // itself, the document the page shows now.

    void login(const std::string& user, const std::string& password,
               const std::string& operationId);
    void getUserInfo(const std::string& operationId);
    void createUser(const std::string& phoneNumber, const std::string& password,
                    const std::string& operationId);
    void createUserConfirmation(const std::string& username, const std::string& confirmationCode,
                                const std::string& operationId);
    void changePassword(const std::string& previousPassword, const std::string& newPassword,
                        const std::string& operationId);
    void forgotPassword(const std::string& user, const Text& question, const Text& answer,
                        const std::string& operationId);
    void confirmForgotPassword(const std::string& user, const std::string& password,
                               const std::string& confirmationCode,
                               const std::string& operationId);
    // A birth date that is no whole number is answered with a failure call without reason, and
    // nothing is published.
    void createProfile(IOSCreateProfile profile, const std::string& operationId);
    // Answers "OK", then closes the screen: its close begins, the screen is taken off what
    // holds it, and it lets go (Ports::closeScreen).
    void closeActivity(const std::string& operationId);
    void payment(const std::string& transactionId, const std::string& amount,
                 const Text& reference, const Text& refNumber, const Text& paymentConcept,
                 const std::string& merchantId, const std::string& operationId);
    void addMetadata(const std::string& key, const std::string& tagJsonArrayString,
                     const std::string& operationId);
    void queryMetadata(const Text& key, const std::string& operationId);
    void paymentService(const std::string& args, const std::string& operationId);
    // A stub: answers {"status":"Ok"}.
    void getQueryBalance(const std::string& first, const std::string& second,
                         const std::string& operationId);
    void getProfile(const std::string& operationId);
    void sendVerificationCode(const std::string& username, const std::string& operationId);
    void getUserInfoComplete(const std::string& operationId);
    void externalValidation(const Text& configId, const Text& json,
                            const std::string& operationId);
    void executeViewFunctionality(const std::string& args, const std::string& operationId);
    void generateOTPT(const std::string& mdn, const std::string& operationId);
    void validateOTPT(const std::string& userName, const std::string& otp, const std::string& mdn,
                      const std::string& operationId);
    void addFavorites(const std::string& userId, const std::string& idApp, const std::string& data,
                      const std::string& id, const std::string& operationId);
    void removeFavorites(const std::string& userId, const std::string& idApp,
                         const std::string& id, const std::string& operationId);
    void getFavorites(const std::string& userId, const std::string& idApp, std::int32_t limit,
                      const std::string& operationId);
    void addRecent(const std::string& userId, const std::string& idApp, const std::string& data,
                   const std::string& id, const std::string& operationId);
    void removeRecent(const std::string& userId, const std::string& idApp, const std::string& id,
                      const std::string& operationId);
    void getRecent(const std::string& userId, const std::string& idApp, std::int32_t limit,
                   const std::string& operationId);
    // Answer the success call with {"status":"OK"}, or {"status":"ERROR"} for an app the map
    // directions do not know.
    void openLocation(const std::string& appName, const std::string& originLatitude,
                      const std::string& originLongitude, const std::string& destinationLatitude,
                      const std::string& destinationLongitude, const Text& travelmode,
                      const std::string& operationId);
    void openLocationInWaze(const std::string& latitude, const std::string& longitude,
                            const Text& navigate, std::int32_t zoom,
                            const std::string& operationId);

private:
    class AnswerHandlers;
    // The document `asked` stands for the request being handled, until the handling returns.
    class Asking {
    public:
        Asking(JavascriptInjector& injector, viewframe::AskingDocument asked)
            : injector_(injector), outer_(std::exchange(injector.asking_, asked)) {}
        ~Asking() { injector_.asking_ = outer_; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;

    private:
        JavascriptInjector& injector_;
        std::optional<viewframe::AskingDocument> outer_;
    };
    // The document the request being handled came from. Outside `manager` and the payment
    // request (an operation or answer a host calls itself) there is none, and the answer is for
    // the document the page shows now.
    viewframe::AskingDocument asking() const;
    // The success call, its line showing `result` as written when the library wrote it (`made`),
    // else as outside JSON with the members named in `madeMembers` shown.
    void returnSuccess(viewframe::AskingDocument asked, const std::string& operationId,
                       const std::string& result, bool made,
                       std::span<const std::string_view> madeMembers = {});
    // Takes the screen off what holds it, as "closeActivity" does (Ports::holder), with its
    // line; what that throws is an error line.
    void takeScreenOff();
    // The failure call, for the document `asked`.
    void returnFailure(viewframe::AskingDocument asked, const std::string& operationId,
                       const foundation::Failure& failure);
    // What the operations publish through.
    using Factory = MinimalFactory;
    // The line an operation prints first.
    using Banner = foundation::text::Format<>;

    // Prints the banner (none when empty), publishes, and answers the page from the topic's
    // first answer; a publish the bus refuses is answered with its failure.
    void busOperation(Banner banner, const std::string& operationId,
                      const std::function<MinimalFactory::Answer()>& publish);
    // The success call with the map directions' answer, or the failure call.
    void mapOperation(Banner banner, const std::string& operationId,
                      const std::function<bool(MapDirections&)>& open);

    platform::WebView& webView_;
    std::weak_ptr<platform::ui::ViewController> root_;
    bool disableTopBar_;
    Text path_;
    Ports ports_;
    // What the answer handlers hold: it points at the injector while the injector lives.
    std::shared_ptr<JavascriptInjector*> self_;
    // While a message is handled, the document that posted it: the request it makes is that
    // document's, and each of its answers names it.
    std::optional<viewframe::AskingDocument> asking_;
};

}  // namespace tarvo::minimalviewframe

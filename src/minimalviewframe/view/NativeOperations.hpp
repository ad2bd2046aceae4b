#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/rx/Single.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/ViewController.hpp"
#include "resourcedevice/ContactsFunctionalityService.hpp"
#include "resourcedevice/GPSFunctionalityService.hpp"

namespace tarvo::minimalviewframe {

// The native operations a page in the minimal frame asks for over "EXECUTE_Minimal_View": the
// code scanner and the two picture pickers (presented from the host's navigation controller),
// the location and its permission, the contacts, and the screen's one-time-code field. Every
// answer is a ResponseMessage under the id "1111", whatever the request's id; a tool screen
// answers later, with its result or with the failure that kept it from one (a camera that
// failed). A location request without a fix yet waits for one within a bound, then is
// answered "No location found". Requests are never completed here.
//
// The minimal frame's screen owns one and subscribes it once (`executeFunctionalView`); its
// close action unsubscribes `subscriptionId()`. A request reaches it only while its screen
// answers requests (the screen on top); the others are left to that screen. Destroying it ends
// the subscription too, and no bus answer, location report or alert action reaches it
// afterwards. Main thread only.
class NativeOperations {
  public:
    using AnswerEmitter = foundation::rx::SingleEmitter<bus::ResponseMessage>;

    static constexpr std::string_view kTopic = "EXECUTE_Minimal_View";

    // What the operations need of the screen that owns them.
    class Screen {
      public:
        virtual ~Screen() = default;
        // The host's view controller the screen was made with; absent when the host gave none
        // or is gone. The screen's close falls back on it; the operations do not use it.
        virtual std::shared_ptr<platform::ui::ViewController> hostController() = 0;
        // The page's screen itself: the tool screens and the contacts-permission alert are
        // presented from it (its outermost container presents), wherever it shows now.
        virtual platform::ui::ViewController& alertPresenter() = 0;
        // The one-time-code field's set-up and its keyboard's closing.
        virtual void setTextFieldProperties() = 0;
        virtual void closeTextFieldKeyboard() = 0;
        // Whether this screen answers the topic's requests now. Every open screen serves the
        // topic, but only the one the user sees answers, so one request opens one scanner.
        virtual bool answersRequests() { return true; }
    };

    // `screen` must outlive this object. The location service and the contacts come from the
    // environment's ports.
    NativeOperations(Screen& screen, std::shared_ptr<const platform::ui::ScreenEnvironment> env);
    ~NativeOperations();
    NativeOperations(const NativeOperations&) = delete;
    NativeOperations& operator=(const NativeOperations&) = delete;

    // Subscribes the request handler to "EXECUTE_Minimal_View" on the calling thread's bus and
    // keeps the subscription's id ("" when subscribing failed).
    void executeFunctionalView();
    const std::string& subscriptionId() const { return subscriptionId_; }

    // The "IMPORTANTE" alert asking for contacts access, presented from the screen: "Cancelar"
    // only closes it, "Permitir" opens the application's settings page.
    void alertToEncourageContactsAccessInitially();

    // Standard base64 (RFC 4648, padded, no line breaks) of the text's UTF-8 bytes.
    static std::string encodeString(std::string_view s);

    // The contact list as the page receives it before encoding: each map a JSON object with
    // its keys in order and its values as JSON strings, joined by ", " inside "[" and "]".
    // Written whole from the maps: the plain form the streamed answer must equal.
    static std::string contactListText(const std::vector<resourcedevice::OrderedTextMap>& contacts);

    // The "getContacts" result `{"data":"…"}` with the base64 of the book's list text in place,
    // made in one allocation of its exact size: the list is written a few kilobytes at a time
    // and encoded as it goes, never held whole, and no map is made per entry.
    static std::string contactsAnswer(const resourcedevice::ContactBook& book);

    // The `typeOperation` names `handle` knows, in the order it tries them; any other name is
    // answered "Operation not implemented".
    static std::vector<std::string_view> operationNames();

    // One request of the topic; the answer stream the bus forwards to the request.
    foundation::rx::Single<bus::ResponseMessage> handle(const bus::RequestMessage& request);

    // The screen's location service.
    resourcedevice::GPSFunctionalityService& location() { return location_; }
    // The emitter of the request handled last; absent before the first request.
    const std::optional<AnswerEmitter>& singleEmitterScan() const { return singleEmitterScan_; }

  private:
    struct Operation;
    static const std::vector<Operation>& operations();

    void scanCode(const AnswerEmitter& emitter);
    void getProfilePicture(const AnswerEmitter& emitter);
    void getResourceImage(const AnswerEmitter& emitter);
    void getGeolocation(const AnswerEmitter& emitter);
    // Hands the service a callback answering `emitter` and asks it for the location; a failure
    // to start is answered (false).
    bool requestLocation(const AnswerEmitter& emitter);
    // Authorised without a fix: waits for one within DeviceSettings::locationFixTimeout.
    void awaitFix(const AnswerEmitter& emitter);
    void getStatusPermissionGps(const AnswerEmitter& emitter);
    void getContacts(const AnswerEmitter& emitter);
    void setTextFieldProperties(const AnswerEmitter& emitter);
    void closeTextFieldKeyboard(const AnswerEmitter& emitter);
    void notImplemented(const AnswerEmitter& emitter);

    // Hands the emitter to a tool screen made in code, parented to the page's screen, and
    // presents it over the page in whichever window holds it. A page no window holds, or one
    // something is presented over already, is answered a failure at once.
    template <class ToolScreen>
    void openToolScreen(const AnswerEmitter& emitter, bool overCurrentContext);

    Screen& screen_;
    std::shared_ptr<const platform::ui::ScreenEnvironment> env_;
    resourcedevice::GPSFunctionalityService location_;
    std::optional<AnswerEmitter> singleEmitterScan_;
    struct FixWait;
    std::vector<std::shared_ptr<FixWait>> fixWaits_;
    std::string subscriptionId_;
    // Bus callbacks hold it weakly: once it is gone they do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace tarvo::minimalviewframe

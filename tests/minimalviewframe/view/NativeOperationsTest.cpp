// The minimal screen's native operations over the real bus: a fake screen whose host controller
// sits in a navigation controller in a window, a headless location and address book, and the
// headless camera for the code scanner. Requests go out as the bridge sends them (id "11", no
// headers) and every answer comes back under "1111".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../../platform/CodeFrames.hpp"
#include "../../platform/ui/ScreenFixture.hpp"
#include "../LineForms.hpp"
#include "bus/service/Bus.hpp"
#include "minimalviewframe/view/NativeOperations.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/headless/InMemoryContactStore.hpp"
#include "platform/headless/ManualLocationProvider.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "toolscreens/GalleryAndCameraController.hpp"
#include "toolscreens/QRScannerController.hpp"
#include "toolscreens/ResourceImageController.hpp"
#include "toolscreens/ToolScreen.hpp"

namespace tarvo::minimalviewframe {
namespace {

namespace ui = platform::ui;
namespace headless = platform::headless;
namespace authorization = platform::location_authorization;
using bus::RequestMessage;
using bus::ResponseMessage;
using Lines = std::vector<std::string>;
using testing::hidden;

struct FakeScreen final : NativeOperations::Screen {
    std::shared_ptr<ui::ViewController> hostController() override { return host; }
    ui::ViewController& alertPresenter() override { return *presenter; }
    void setTextFieldProperties() override { calls.push_back("setTextFieldProperties"); }
    void closeTextFieldKeyboard() override { calls.push_back("closeTextFieldKeyboard"); }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::ViewController> presenter;
    Lines calls;
};

// What one request heard, in order.
struct Heard {
    std::vector<ResponseMessage> answers;
    std::string text(std::size_t i = 0) const {
        if (i >= answers.size()) return "<none>";
        const auto& a = answers[i];
        if (a.error()) return "error:" + a.error()->messageOrNull();
        return a.result().value_or("<no result>");
    }
};

struct NativeOperationsTest : ::testing::Test {
    NativeOperationsTest() {
        env->locationProvider = location;
        env->contactStore = contacts;
        env->urlOpener = opener;
        env->mainQueue = queue;
        env->videoCamera = camera;
        window.setRootViewController(navigation);
        screen.host = host;
        screen.presenter = host;
        operations = std::make_unique<NativeOperations>(screen, env);
        operations->executeFunctionalView();
    }

    // Publishes as the bridge does and keeps listening to the request's answers.
    std::shared_ptr<Heard> askWith(std::optional<std::string> parameters) {
        auto heard = std::make_shared<Heard>();
        subscriptions.push_back(
            bus::Bus::bus()
                .publishAsync(std::string(NativeOperations::kTopic),
                              RequestMessage("11", std::nullopt, std::move(parameters)))
                .subscribe([heard](const ResponseMessage& a) { heard->answers.push_back(a); }));
        return heard;
    }
    std::shared_ptr<Heard> ask(const std::string& typeOperation, const std::string& extra = "") {
        return askWith(std::optional<std::string>(R"({"typeOperation":")" + typeOperation + "\"" +
                                                  extra + "}"));
    }

    std::shared_ptr<ui::ViewController> presented() const {
        return navigation->presentedViewController();
    }
    long count(const std::string& line) const {
        const Lines lines = log->lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    headless::ScopedLogCapture log;
    std::shared_ptr<headless::ManualLocationProvider> location =
        std::make_shared<headless::ManualLocationProvider>();
    std::shared_ptr<headless::InMemoryContactStore> contacts =
        std::make_shared<headless::InMemoryContactStore>();
    std::shared_ptr<headless::HeadlessUrlOpener> opener =
        std::make_shared<headless::HeadlessUrlOpener>(std::set<std::string>{"app-settings"});
    std::shared_ptr<headless::ManualMainQueue> queue =
        std::make_shared<headless::ManualMainQueue>();
    std::shared_ptr<headless::HeadlessCamera> camera =
        std::make_shared<headless::HeadlessCamera>(queue);
    std::shared_ptr<ui::ScreenEnvironment> env =
        ui::testing::environmentFor(ui::testing::phoneWithNotch());
    ui::Window window{env};
    std::shared_ptr<ui::ViewController> host =
        std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    std::shared_ptr<ui::NavigationController> navigation =
        ui::NavigationController::make(host, env);
    FakeScreen screen;
    std::unique_ptr<NativeOperations> operations;
    std::vector<foundation::rx::Disposable> subscriptions;
};

TEST_F(NativeOperationsTest, SubscribesOnceAndEveryAnswerCarriesId1111) {
    EXPECT_FALSE(operations->subscriptionId().empty());
    EXPECT_EQ(count("NativeOperationsObserver:::subscribe EXECUTE_Minimal_View"), 1);

    const auto heard = ask("getStatusPermissionGps", R"(,"parameters":"x","extra":{"a":[1]})");
    ASSERT_EQ(heard->answers.size(), 1u);
    EXPECT_EQ(heard->answers[0].id(), "1111");
    EXPECT_EQ(heard->text(), "false");
    // The page's request shows its operation; what it sends with it shows its length.
    EXPECT_EQ(count(R"(-------Recibiendo Request Minimal1------{"typeOperation":"getStatusPermissionGps","parameters":")" +
                    hidden("x") + R"(","extra":{"a":[)" + hidden("1") + "]}}"),
              1);
    EXPECT_EQ(count("#### Disposables.empty()"), 1);
}

TEST_F(NativeOperationsTest, OperationsAnswerAtOnceAndNamesAreCaseExact) {
    location->setAuthorizationStatus(authorization::authorizedWhenInUse);
    const struct {
        std::string typeOperation;
        std::string answer;
        std::string line;
    } cases[] = {
        {"getStatusPermissionGps", "true", "#### IOS getStatusPermissionGps .... "},
        {"setTextFieldProperties", R"({"status":"OK"})", "#### IOS setTextFieldProperties .... "},
        {"closeTextFieldKeyboard", R"({"status":"OK"})", "#### IOS closeTextFieldKeyboard .... "},
        {"GetStatusPermissionGps", "error:Operation not implemented",
         "#### Operation not implemented"},
        {"scancode", "error:Operation not implemented", "#### Operation not implemented"},
        {"", "error:Operation not implemented", "#### Operation not implemented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeOperation);
        log.log().clear();
        const auto heard = ask(c.typeOperation);
        ASSERT_EQ(heard->answers.size(), 1u);
        EXPECT_EQ(heard->text(), c.answer);
        EXPECT_EQ(heard->answers[0].id(), "1111");
        EXPECT_EQ(count(c.line), 1);
    }
    EXPECT_EQ(screen.calls, (Lines{"setTextFieldProperties", "closeTextFieldKeyboard"}));
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(NativeOperationsTest, UnreadableParametersAreAnsweredWithTheReadersMessage) {
    const auto first = ask("getStatusPermissionGps");
    const auto slot = operations->singleEmitterScan();
    const struct {
        std::optional<std::string> parameters;
        std::string messagePart;
    } cases[] = {
        {std::nullopt, "Missing parameters"},
        {"scanCode", "Invalid JSON"},
        {"[]", "Invalid JSON"},
        {R"({"parameters":"p"})", "Field 'typeOperation' is required"},
        {R"({"typeOperation":null})", "Invalid JSON"},
        {R"({"typeOperation":{}})", "Invalid JSON"},
        {R"({"typeOperation":"getContacts","parameters":[]})", "Invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.value_or("<absent>"));
        const auto heard = askWith(c.parameters);
        ASSERT_EQ(heard->answers.size(), 1u);
        EXPECT_EQ(heard->answers[0].id(), "1111");
        ASSERT_TRUE(heard->answers[0].error());
        EXPECT_NE(heard->text().find(c.messagePart), std::string::npos) << heard->text();
    }
    EXPECT_EQ(count("-------Recibiendo Request Minimal1------null"), 1);
    // None of them took the slot, and no contacts were read.
    EXPECT_TRUE(slot && operations->singleEmitterScan());
    EXPECT_EQ(count("#### Disposables.empty()"), 1);
    EXPECT_EQ(contacts->fetches(), 0);
    // A bare number or boolean is taken as its text.
    EXPECT_EQ(askWith(R"({"typeOperation":true})")->text(), "error:Operation not implemented");
}

TEST_F(NativeOperationsTest, LocationWithoutPermissionAsksForNothing) {
    location->moveTo(platform::Coordinate{19.43, -99.13});
    for (const auto status : {authorization::notDetermined, authorization::denied}) {
        location->setAuthorizationStatus(status);
        const auto heard = ask("getGeolocation");
        EXPECT_EQ(heard->text(), "error:You do not have permission for geolocation");
    }
    location->setAuthorizationStatus(authorization::authorizedAlways);
    location->setServicesEnabled(false);
    EXPECT_EQ(ask("getGeolocation")->text(), "error:You do not have permission for geolocation");
    EXPECT_EQ(location->bestAccuracyRequests(), 0);
    EXPECT_EQ(count("#### IOS getGeolocation----  "), 3);
}

TEST_F(NativeOperationsTest, LocationAnswersTheRequestThatAskedAndOnlyItsFirstReport) {
    location->setAuthorizationStatus(authorization::authorizedWhenInUse);
    location->moveTo(platform::Coordinate{19.43, -99.13});
    const auto heard = ask("getGeolocation");
    ASSERT_EQ(heard->answers.size(), 1u);
    EXPECT_EQ(heard->text(), R"({"latitude":"19.43","longitude":"-99.13"})");

    // A second report for the same request is logged and dropped.
    location->moveTo(platform::Coordinate{20.0, -100.0});
    operations->location().getLocation();
    EXPECT_EQ(heard->answers.size(), 1u);
    EXPECT_EQ(count("#### IOS getGeolocation .... isNOTNullOrEmpty"), 2);

    // No location yet: the request waits; a later request in between keeps its own answer, and
    // the late report goes to the request that asked for it.
    location->moveTo(std::nullopt);
    const auto waiting = ask("getGeolocation");
    EXPECT_TRUE(waiting->answers.empty());
    const auto other = ask("getStatusPermissionGps");
    EXPECT_EQ(other->text(), "true");
    location->moveTo(platform::Coordinate{1.5, 2.0});
    operations->location().getLocation();
    EXPECT_EQ(waiting->text(), R"({"latitude":"1.5","longitude":"2.0"})");
    EXPECT_EQ(other->answers.size(), 1u);
    EXPECT_EQ(location->bestAccuracyRequests(), 4);
}

TEST_F(NativeOperationsTest, ALocationWithoutAFixIsAnsweredWithinItsBound) {
    auto timers = std::dynamic_pointer_cast<headless::ManualTimerScheduler>(env->timers);
    ASSERT_NE(timers, nullptr);
    const auto bound = platform::deviceSettings().locationFixTimeout;
    // Authorised before any fix, as GeoClue says as soon as its client runs.
    location->setAuthorizationStatus(authorization::authorizedAlways);

    // No fix within the bound: the page hears why instead of waiting for good.
    const auto never = ask("getGeolocation");
    timers->advance(bound - std::chrono::milliseconds(1));
    EXPECT_TRUE(never->answers.empty());
    timers->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(never->text(), "error:No location found");
    EXPECT_EQ(never->answers.size(), 1u);

    // A fix that comes while it waits answers it, once; nothing is left waiting.
    const auto later = ask("getGeolocation");
    timers->advance(bound / 2);
    location->moveTo(platform::Coordinate{19.5, -99.25});
    timers->advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(later->text(), R"({"latitude":"19.5","longitude":"-99.25"})");
    timers->advance(bound);
    EXPECT_EQ(later->answers.size(), 1u);
    EXPECT_EQ(timers->activeTimers(), 0u);

    // A screen gone leaves no wait behind.
    location->moveTo(std::nullopt);
    const auto gone = ask("getGeolocation");
    operations.reset();
    EXPECT_EQ(timers->activeTimers(), 0u);
    timers->advance(bound);
    EXPECT_TRUE(gone->answers.empty());
}

TEST_F(NativeOperationsTest, ContactsAreEscapedJoinedAndEncoded) {
    const std::string book = contacts->addContainer();
    contacts->addContact(book, {"Ana \"la\"", "Ruiz\\", {"555 1", "555\t2"}});
    contacts->addContact(book, {"Luis", "", {}});
    const auto heard = ask("getContacts");
    const std::string list = R"([{"displayName":"Ana \"la\" Ruiz\\","mobileNumber":"555 1"}, )"
                             R"({"displayName":"Ana \"la\" Ruiz\\","mobileNumber":"555\t2"}, )"
                             R"({"displayName":"Luis ","mobileNumber":"Not_Number"}])";
    EXPECT_EQ(heard->text(), R"({"data":")" + NativeOperations::encodeString(list) + R"("})");
    EXPECT_EQ(count("#### *****getContacts==="), 1);
    // The log tells how many, never who (looked for outside the hidden forms' hashes).
    EXPECT_EQ(count("*****getContacts===3 entries"), 1);
    for (const auto& line : log->lines()) {
        EXPECT_EQ(headless::shownPartOf(line).find("555"), std::string::npos) << line;
    }
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(NativeOperationsTest, ContactsAnswerEqualsTheWholeListEncodedAtEverySize) {
    // The answer is streamed a few kilobytes at a time; the list written whole from the maps
    // and encoded at once is what it must equal, whatever the entries' lengths, escapes and
    // where the chunks end. Books of several containers, contacts of 0-3 numbers.
    for (const int size : {0, 1, 2, 3, 4, 5, 40, 333, 2500}) {
        auto store = std::make_shared<headless::InMemoryContactStore>();
        for (int i = 0, container = 0; i < size; ++container) {
            const std::string book = store->addContainer();
            for (int inBook = 0; inBook < 1 + container * 50 && i < size; ++inBook, ++i) {
                std::vector<std::string> numbers;
                for (int n = 0; n < i % 4; ++n)
                    numbers.push_back("+52 55 " + std::to_string(i * 7 + n) + (n == 2 ? "\t" : ""));
                store->addContact(book, {"Nombre" + std::string(i % 7, 'x') + std::to_string(i),
                                         i % 5 == 0 ? "P\"é\\rez\n" : "Ñúñez", numbers});
            }
        }
        env->contactStore = store;
        const auto maps = resourcedevice::ContactsFunctionalityService(store).getContacts();
        const std::string expected =
            R"({"data":")" +
            NativeOperations::encodeString(NativeOperations::contactListText(maps)) + R"("})";
        EXPECT_EQ(ask("getContacts")->text(), expected) << size;

        const std::string answer = NativeOperations::contactsAnswer(
            resourcedevice::ContactsFunctionalityService(store).readContacts());
        EXPECT_EQ(answer, expected) << size;
        // Sized exactly before the first byte: the answer grew once (a short one may get the
        // string's minimum growth).
        if (size >= 40) {
            EXPECT_EQ(answer.capacity(), answer.size()) << size;
        }
        EXPECT_EQ(count("*****getContacts===" + std::to_string(maps.size()) + " entries"), 1);
    }
}

TEST_F(NativeOperationsTest, EncodeStringIsStandardBase64OfUtf8) {
    const struct {
        std::string text;
        std::string base64;
    } cases[] = {
        {"", ""},       {"[]", "W10="},  {"f", "Zg=="},
        {"fo", "Zm8="}, {"foo", "Zm9v"}, {"ñ?>", "w7E/Pg=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeOperations::encodeString(c.text), c.base64) << c.text;
}

TEST_F(NativeOperationsTest, DeniedContactsShowTheAlertAndStillAnswer) {
    // Access not granted: the store lists nothing, and the answer is the empty list at once.
    contacts->setAuthorizationStatus(platform::ContactsAuthorizationStatus::denied);
    contacts->setContainerListAbsent(true);
    const auto heard = ask("getContacts");
    EXPECT_EQ(heard->text(), R"({"data":"W10="})");
    EXPECT_EQ(count("Entrando a validación de permisos para contactos"), 1);

    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(presented());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "IMPORTANTE");
    EXPECT_EQ(alert->message(), "Se requiere acceso a los contactos!");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, "Cancelar");
    EXPECT_EQ(alert->actions()[0].style, ui::AlertActionStyle::Default);
    EXPECT_EQ(alert->actions()[1].title, "Permitir");
    EXPECT_EQ(alert->actions()[1].style, ui::AlertActionStyle::Cancel);
    EXPECT_TRUE(alert->tapAction("Permitir"));
    EXPECT_EQ(opener->opened(), (Lines{env->appSettingsUrl}));
    EXPECT_EQ(presented(), nullptr);

    // Not determined: no alert.
    contacts->setAuthorizationStatus(platform::ContactsAuthorizationStatus::notDetermined);
    EXPECT_EQ(ask("getContacts")->text(), R"({"data":"W10="})");
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(NativeOperationsTest, ToolScreensOpenFromTheHostsNavigationControllerAndAnswerLater) {
    const auto scan = ask("scanCode");
    const auto scanner = std::dynamic_pointer_cast<toolscreens::QRScannerController>(presented());
    ASSERT_NE(scanner, nullptr);
    EXPECT_TRUE(scan->answers.empty());
    EXPECT_EQ(scanner->parentController(), host);
    EXPECT_EQ(scanner->modalPresentationStyle, ui::ModalPresentationStyle::OverCurrentContext);

    // While the scanner shows, a second request is answered at once through its own emitter.
    const auto status = ask("getStatusPermissionGps");
    EXPECT_EQ(status->text(), "false");
    EXPECT_TRUE(scan->answers.empty());

    // The scanner still answers the first request once it reads a code, and closes.
    camera->deliver(
        tarvo::testing::codeFrame(ZXing::BarcodeFormat::QRCode, "pago-42", 720, 1280, 300));
    ASSERT_TRUE(queue->runUntil([&] { return !scan->answers.empty(); }));
    EXPECT_EQ(scan->text(), R"({"data":"pago-42"})");
    EXPECT_EQ(scan->answers[0].id(), "1111");
    EXPECT_EQ(status->answers.size(), 1u);
    EXPECT_EQ(presented(), nullptr);
    queue->runUntilIdle();

    // The two pickers open the same way, with the default presentation style.
    ask("getProfilePicture");
    const auto gallery =
        std::dynamic_pointer_cast<toolscreens::GalleryAndCameraController>(presented());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->modalPresentationStyle, ui::ModalPresentationStyle::FullScreen);
    EXPECT_EQ(gallery->parentController(), host);
    gallery->closeButtonPressed();
    queue->runUntilIdle();
    EXPECT_EQ(presented(), nullptr);

    const auto resource = ask("getResourceImage");
    ASSERT_NE(std::dynamic_pointer_cast<toolscreens::ResourceImageController>(presented()),
              nullptr);
    EXPECT_TRUE(resource->answers.empty());
    const Lines lines = log->lines();
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_EQ(count("#### IOS getProfilePicture"), 1);
    EXPECT_LT(at("#### IOS getResourceImage 0"), at("#### IOS getResourceImage 1"));
}

// A tool opens over the page where the page shows now: one shown on a controller's view in
// another window has it presented over it there, the first window left as it was. A page no
// window holds, or one a screen is presented over already, hears why at once.
TEST_F(NativeOperationsTest, ToolScreensOpenOverThePageWhereverItShowsOrAnswerWhyNot) {
    ui::Window other{env};
    const auto otherHost = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    other.setRootViewController(otherHost);
    const auto page = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    otherHost->view()->addSubview(page->view());
    screen.presenter = page;
    const auto names = {"scanCode", "getProfilePicture", "getResourceImage"};
    for (const auto* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ask(name)->answers.empty());
        const auto tool =
            std::dynamic_pointer_cast<toolscreens::ToolScreen>(page->presentedViewController());
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->parentController(), page);
        EXPECT_TRUE(tool->hasAppeared());
        EXPECT_EQ(other.layers().back(), tool->view());
        EXPECT_EQ(window.layers(), std::vector{navigation->view()});
        EXPECT_EQ(ask(name)->text(),
                  "error:Another screen shows over the page: the tool cannot open");
        tool->dismissThroughParent();
        EXPECT_EQ(other.layers(), std::vector{otherHost->view()});
    }
    page->view()->removeFromSuperview();
    for (const auto* name : names) {
        EXPECT_EQ(ask(name)->text(), "error:The page is not shown: the tool cannot open") << name;
    }
    EXPECT_EQ(page->presentedViewController(), nullptr);
}

TEST_F(NativeOperationsTest, AGoneInstanceHearsNothingAndLeavesNoSubscription) {
    location->setAuthorizationStatus(authorization::authorizedWhenInUse);
    const std::string id = operations->subscriptionId();
    operations.reset();
    EXPECT_FALSE(bus::Bus::bus().unsubscribe(id).value()->isSuccess());
    // Nobody serves the topic any more (or, with another server, this one is not called).
    try {
        const auto heard = ask("getStatusPermissionGps");
        EXPECT_TRUE(heard->answers.empty());
    } catch (const foundation::Failure&) {
    }
    EXPECT_EQ(count("#### IOS getStatusPermissionGps .... "), 0);
}

}  // namespace
}  // namespace tarvo::minimalviewframe

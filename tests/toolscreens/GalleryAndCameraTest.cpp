// The profile photo picker: the camera-access check, the picker's sources, closing without an
// answer, and the profile update over "getProfile" and "createProfile" with profile servers of
// the test on the bus; then the chooser's tree with its 28 constraints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PickerWorld.hpp"
#include "bus/service/Bus.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/TextFit.hpp"
#include "toolscreens/GalleryAndCameraController.hpp"
#include "toolscreens/ResourceImageController.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"

namespace tarvo::toolscreens {
namespace {

namespace ui = platform::ui;
using testing::NoImagesCodec;
using ui::testing::constraintsOf;
using ui::testing::expectRect;
using ui::testing::find;
using ui::testing::Row;
using foundation::Failure;
using foundation::rx::Single;
using platform::CameraAuthorizationStatus;
using platform::ImagePickerSourceType;
using GalleryWorld = testing::PickerWorld<GalleryAndCameraController>;

// A thread's bus keeps its topics for the thread's life: each test serves its own on a fresh one.
void onFreshThread(const std::function<void()>& body) {
    // Joining at once keeps whatever the body captured by reference alive while it runs. A fatal
    // assertion inside leaves only the body, not the calling test.
    std::thread([&] { body(); }).join();
}

// One key the update has to drop (extraKey), one it has to replace (profileImage) and values of
// three JSON types, so a conversion to text would show.
constexpr char kProfile[] =
    R"({"username":"ana","name":"Ana","CURP":"CURP-XEXX010101","email":"ana@example.test",)"
    R"("terms":true,"birthDate":946684800000,"extraKey":"kept out","profileImage":"old"})";

// The login side as the picker meets it: what "getProfile" answers, and "createProfile"
// answered when the test says so.
struct ProfileServers {
    // Has to be set before a served "getProfile" is asked, since the handler dereferences it
    // without a check.
    std::optional<bus::ResponseMessage> profileAnswer;
    // Left empty, a store request stays open until the test settles it through pendingStore.
    std::optional<bus::ResponseMessage> storeAnswer;
    std::vector<bus::RequestMessage> reads;
    std::vector<bus::RequestMessage> stores;
    // Belongs to the latest unanswered store request; a further one would overwrite it.
    std::optional<foundation::rx::SingleEmitter<bus::ResponseMessage>> pendingStore;

    // The handlers keep a pointer to this object, so it has to outlive the requests. A false flag
    // leaves that topic unregistered, which is how the tests get the "No topic is registered"
    // failure.
    void serve(bool getProfile = true, bool createProfile = true) {
        auto& theBus = bus::Bus::bus();
        if (getProfile) {
            theBus.subscribe(
                "getProfile",
                [this](const bus::RequestMessage& r) {
                    // Recorded before answering, so a request counts even when its answer is a
                    // failure.
                    reads.push_back(r);
                    return Single<bus::ResponseMessage>::just(*profileAnswer);
                },
                [](const Failure&) {});
        }
        if (createProfile) {
            theBus.subscribe(
                "createProfile",
                [this](const bus::RequestMessage& r) {
                    stores.push_back(r);
                    if (storeAnswer) return Single<bus::ResponseMessage>::just(*storeAnswer);
                    auto pending = Single<bus::ResponseMessage>::pending();
                    // Kept so that the test can look at the state between the request and its
                    // answer, then finish the store itself.
                    pendingStore = pending.second;
                    return pending.first;
                },
                [](const Failure&) {});
        }
    }
};

bus::ResponseMessage success(std::optional<std::string> result) {
    // The "2" is the same for both topics, although the store request itself has the id "1".
    return bus::ResponseMessage(std::string("2"), std::move(result), std::nullopt);
}
bus::ResponseMessage failure(const std::string& message) {
    // No result beside the failure, the mirror image of success().
    return bus::ResponseMessage(std::string("2"), std::nullopt, Failure(message));
}

// Picks a photo of 30 x 40 points from the library.
void pickFromLibrary(GalleryWorld& world) {
    // The tap has to come first: choose() needs a picker on show. A failed assertion here returns
    // only from this helper, and the calling test goes on.
    world.screen->galleryButton()->tap();
    ASSERT_TRUE(world.picker->choose(GalleryWorld::photo(30, 40)));
}

TEST(PhotoPickerUpdate, APickStoresTheWholeProfileWithOnlyThePhotoReplacedThenAnswers) {
    onFreshThread([] {
        ProfileServers servers;
        servers.profileAnswer = success(kProfile);
        // Subscribed before the chooser opens, and declared before the world so that the handlers'
        // target is destroyed after the screen.
        servers.serve();
        GalleryWorld world;
        world.open();
        pickFromLibrary(world);

        // The chooser is gone at once; the answer waits for the store.
        EXPECT_FALSE(world.shown());
        EXPECT_EQ(world.pickerScreen(), nullptr);
        ASSERT_EQ(servers.reads.size(), 1u);
        EXPECT_EQ(servers.reads[0], bus::RequestMessage("2"));
        // The profile read was answered on the spot, so the store request has already gone out by
        // the time the pick returns. No queue has to be run in between.
        ASSERT_EQ(servers.stores.size(), 1u);
        EXPECT_EQ(servers.stores[0].id(), "1");
        EXPECT_FALSE(servers.stores[0].headers().has_value());
        EXPECT_FALSE(world.answer.isSettled());
        // The raw text of the answer, still with extraKey and the old photo; the changes go only
        // into what is sent.
        EXPECT_EQ(world.screen->jsonresponse(), kProfile);

        // Parsed as ordered JSON because the first and last keys are checked too; the plain type
        // would sort them by name.
        const auto sent = nlohmann::ordered_json::parse(*servers.stores[0].parameters());
        // The profile above has eight keys, yet 35 are sent: the record is written with its full
        // set of fields, whether or not the answer had them.
        ASSERT_EQ(sent.size(), 35u);
        EXPECT_EQ(sent.begin().key(), "username");
        EXPECT_EQ((--sent.end()).key(), "instabug");
        EXPECT_EQ(sent["name"], "Ana");
        EXPECT_EQ(sent["CURP"], "CURP-XEXX010101");
        EXPECT_EQ(sent["terms"], true);
        // Still a number, as is the boolean above; neither turns into text on the way through.
        EXPECT_EQ(sent["birthDate"], 946684800000);
        // A field missing from the answer is sent as an explicit null, not left out. instabug is
        // the exception checked here: it is missing too but goes out as the text "false".
        EXPECT_TRUE(sent["mothersName"].is_null());
        EXPECT_EQ(sent["instabug"], "false");
        EXPECT_FALSE(sent.contains("extraKey"));
        const std::string photo = sent["profileImage"];
        EXPECT_NE(photo, "old");
        EXPECT_EQ(photo.substr(0, 4), "/9j/");  // a JPEG's first bytes in base64

        // Settling the request settles the screen's answer in the same call. The profile returned
        // here does not reach the caller, who gets the fixed "imageUpdated" record.
        servers.pendingStore->onSuccess(success(R"({"username":"ana"})"));
        ASSERT_NE(world.answer.value(), nullptr);
        EXPECT_EQ(*world.answer.value(), answerRecord("imageUpdated"));
        EXPECT_EQ(*world.answer.value()->result(), R"({"data":"imageUpdated"})");
        EXPECT_TRUE(world.log->contains("onNext..........."));
        // Personal data has to stay out of the log: neither the identity code nor the start of the
        // encoded photo may appear in any line.
        for (const auto& line : world.log->lines()) {
            EXPECT_EQ(line.find("CURP-XEXX"), std::string::npos) << line;
            EXPECT_EQ(line.find(photo.substr(0, 40)), std::string::npos) << line;
        }
    });
}

TEST(PhotoPickerUpdate, FailedStepsAndUnservedTopicsAnswerNothing) {
    const struct {
        const char* name;
        std::optional<bus::ResponseMessage> profileAnswer;
        std::optional<bus::ResponseMessage> storeAnswer;
        bool servesGet, servesCreate;
        // How many store requests are expected: 1 only where the profile was read and
        // "createProfile" is served, so a bad read never leads to a write.
        std::size_t stores;
        // Failure texts are logged by length, not content: "Sin perfil" is 10 bytes and "No
        // guardado" is 11. The value after # is left out of the comparison.
        const char* logged;
    } cases[] = {
        {"profile read fails", failure("Sin perfil"), std::nullopt, true, true, 0,
         "Failure: <10 bytes #"},
        {"profile answer without result", success(std::nullopt), std::nullopt, true, true, 0,
         "jsonRequestPhoto: the profile answer is no profile"},
        {"profile answer not a profile", success("[1,2]"), std::nullopt, true, true, 0,
         "jsonRequestPhoto: the profile answer is no profile"},
        {"store fails", success(kProfile), failure("No guardado"), true, true, 1,
         "Failure: <11 bytes #"},
        {"nobody serves getProfile", std::nullopt, std::nullopt, false, false, 0,
         "#### Exception No topic is registered under key: getProfile"},
        {"nobody serves createProfile", success(kProfile), std::nullopt, true, false, 0,
         "#### Exception No topic is registered under key: createProfile"},
    };
    for (const auto& c : cases) {
        // A topic served in an earlier case would still be registered on the same thread, and the
        // two unserved cases could not fail as expected.
        onFreshThread([&] {
            ProfileServers servers;
            servers.profileAnswer = c.profileAnswer;
            servers.storeAnswer = c.storeAnswer;
            servers.serve(c.servesGet, c.servesCreate);
            GalleryWorld world;
            world.open();
            pickFromLibrary(world);
            // The chooser closes in the failing cases as well, but the caller's answer stays open:
            // no error is passed on, only logged.
            EXPECT_FALSE(world.shown()) << c.name;
            EXPECT_EQ(servers.stores.size(), c.stores) << c.name;
            EXPECT_FALSE(world.answer.isSettled()) << c.name;
            EXPECT_TRUE(world.log->contains(c.logged)) << c.name;
        });
    }
}

TEST(PhotoPickerActions, DeniedCameraShowsTheAlertAnyOtherStatusOpensTheCameraPicker) {
    const struct {
        CameraAuthorizationStatus status;
        const char* number;
        bool picker;
    } cases[] = {{CameraAuthorizationStatus::notDetermined, "0", true},
                 {CameraAuthorizationStatus::restricted, "1", true},
                 {CameraAuthorizationStatus::denied, "2", false},
                 {CameraAuthorizationStatus::authorized, "3", true}};
    for (const auto& c : cases) {
        // Nothing is subscribed to the bus here, so the cases can share the test's own thread.
        GalleryWorld world;
        // Set before the tap, which is when the status is read.
        world.authorization->setVideoStatus(c.status);
        const auto screen = world.open();
        screen->cammeraButton()->tap();
        const auto lines = world.log->lines();
        // The status is logged as two lines, a label and then its number, so the number is looked
        // for right after the label.
        const auto at = std::find(lines.begin(), lines.end(), "result Authorization: ");
        ASSERT_NE(at, lines.end());
        // Guards the next line, which would otherwise read past the end if the label were the last
        // line.
        ASSERT_NE(at + 1, lines.end());
        EXPECT_EQ(*(at + 1), c.number);
        EXPECT_TRUE(world.log->contains("#### ViewFrameViewController cammeraAction......"));
        if (c.picker) {
            ASSERT_NE(world.pickerScreen(), nullptr) << c.number;
            EXPECT_EQ(world.pickerScreen()->sourceType(), ImagePickerSourceType::camera);
            EXPECT_TRUE(world.pickerScreen()->allowsEditing());
            EXPECT_TRUE(world.picker->showing().has_value());
        } else {
            const auto alert =
                std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "IMPORTANTE");
            // With a denied camera the picker is not even asked for, so the alert is the only
            // thing presented.
            EXPECT_TRUE(world.picker->requests().empty());
            EXPECT_TRUE(world.log->contains("Entrando a validación de permisos para camara"));
        }
    }
}

TEST(PhotoPickerActions, CancelBackAndCloseAnswerNothingAndPublishNothing) {
    onFreshThread([] {
        ProfileServers servers;
        servers.profileAnswer = success(kProfile);
        // Both topics are served so that an unwanted request would be recorded, rather than fail
        // unnoticed for want of a subscriber.
        servers.serve();
        GalleryWorld world;
        auto screen = world.open();

        // The gallery reads no camera status; a cancel leaves the chooser as it was.
        world.authorization->setVideoStatus(CameraAuthorizationStatus::denied);
        screen->galleryButton()->tap();
        EXPECT_TRUE(world.log->contains("#### ViewFrameViewController cgalleryAction....!!!!"));
        EXPECT_FALSE(world.log->contains("result Authorization: "));
        // True only because a picker was showing; the tap above put it there.
        ASSERT_TRUE(world.picker->cancel());
        EXPECT_EQ(world.pickerScreen(), nullptr);
        EXPECT_TRUE(world.shown());

        for (const char* name : {"goBackButton", "closeButton"}) {
            // Opened again on each pass, because the button pressed in the previous one closed the
            // chooser.
            world.open();
            ASSERT_TRUE(find<ui::Button>(*world.screen->view(), name)->tap()) << name;
            EXPECT_FALSE(world.shown()) << name;
        }
        // Called directly, without a button, to show that it closes the chooser by itself.
        world.open()->actionFinish();
        EXPECT_FALSE(world.shown());
        EXPECT_TRUE(world.log->contains("---------actionFinish11------------"));
        EXPECT_TRUE(world.log->contains(world.host->description()));
        // Checked once at the end, so it covers the cancel, both buttons and the direct call
        // together.
        EXPECT_TRUE(servers.reads.empty());
        EXPECT_FALSE(world.answer.isSettled());
    });
}

TEST(PhotoPickerLayout, TwentyEightConstraintsPutTheBarUnderTheStatusBarAndTheRowInTheMiddle) {
    GalleryWorld world;
    const auto screen = world.open();
    const auto& root = *screen->view();
    // The shared button and title rows give 16 entries and the bar's own rows below add 12, which
    // makes the 28.
    std::vector<Row> expected = testing::chooserRows("stackViewGalleryCameraButtons");
    expected.insert(expected.end(), {
        {"topBar.top", "root.safeArea.top", 0},
        {"topBar.leading", "root.safeArea.leading", 0},
        {"topBar.trailing", "root.safeArea.trailing", 0},
        {"topBar.height", "", 44},
        {"stackView.top", "root.safeArea.top", 0},
        {"stackView.leading", "root.safeArea.leading", 8},
        {"stackView.trailing", "root.safeArea.trailing", -13},
        {"stackView.height", "", 44},
        {"goBackButton.height", "", 40},
        {"goBackButton.width", "", 40},
        {"closeButton.height", "", 33},
        {"closeButton.width", "", 33},
    });
    // Compares vectors, so the order in which the constraints are listed counts as well as their
    // values.
    EXPECT_EQ(constraintsOf(root), expected);
    EXPECT_FALSE(world.log->contains("Layout:"));

    // The tree, bottom first.
    const auto container = find(root, "container");
    std::vector<std::string> order;
    // Subviews are listed from back to front, so a change of order here would change what covers
    // what.
    for (const auto& child : container->subviews()) order.push_back(child->name);
    EXPECT_EQ(order, (std::vector<std::string>{"previewView", "topBar",
                                               "stackViewGalleryCameraButtons", "stackViewTitle"}));
    std::vector<std::string> bar;
    for (const auto& item : screen->stackView()->arrangedSubviews()) bar.push_back(item->name);
    EXPECT_EQ(bar, (std::vector<std::string>{"goBackButton", "titleView", "closeButton"}));

    expectRect(container->frame, {{0, 0}, {375, 812}}, "container");
    // Starts at 44, under the top safe area of this 375 by 812 screen.
    expectRect(screen->topBar()->frame, {{0, 44}, {375, 44}}, "top bar");
    // In the bar's coordinates: both start at the safe area's top, hence y 0. The width is 375 - 8
    // - 13 = 354.
    expectRect(screen->stackView()->frame, {{8, 0}, {354, 44}}, "bar row in the bar");
    // Wider than the screen and centred on it, so it overhangs evenly: (375 - 420) / 2 = -22.5
    // across and (812 - 70) / 2 = 371 down.
    expectRect(screen->stackViewGalleryCameraButtons()->frame, {{-22.5, 371}, {420, 70}},
               "button row");
    // Measured inside the row. The two buttons start 210 apart, half of its 420 points.
    EXPECT_DOUBLE_EQ(screen->galleryButton()->frame.minX(), 70.0);
    EXPECT_DOUBLE_EQ(screen->cammeraButton()->frame.minX(), 280.0);
    // Ends 20 points above the row, which starts at 371.
    EXPECT_DOUBLE_EQ(screen->stackViewTitle()->frame.maxY(), 351.0);
    // Present in the tree but without height, so it covers nothing.
    expectRect(screen->previewView()->frame, {{0, 0}, {375, 0}}, "preview strip");

    EXPECT_EQ(container->backgroundColor, ui::Color::white());
    EXPECT_EQ(screen->topBar()->backgroundColor, ui::Color::black());
    EXPECT_EQ(screen->stackView()->distribution, ui::StackDistribution::EqualCentering);
    EXPECT_EQ(screen->goBackButton()->contentHorizontalAlignment,
              ui::ContentHorizontalAlignment::Left);
    EXPECT_EQ(screen->closeButton()->contentHorizontalAlignment,
              ui::ContentHorizontalAlignment::Right);
    EXPECT_EQ(screen->goBackButton()->contentEdgeInsets, (ui::EdgeInsets{10, 10, 10, 10}));
    EXPECT_EQ(screen->back64ToImage().pixelWidth, 45);
    EXPECT_EQ(screen->close64ToImage().pixelWidth, 256);
    EXPECT_EQ(screen->goBackButton()->image->pixelWidth, 45);
    ASSERT_NE(screen->titleView()->image, nullptr);
    EXPECT_EQ(screen->titleView()->contentMode, ui::ContentMode::ScaleAspectFit);
    EXPECT_FALSE(screen->titleView()->userInteractionEnabled);
    // The back and close buttons share one action. Exactly one target each means a tap cannot run
    // an action twice.
    for (const auto& [button, selector] :
         {std::pair{screen->goBackButton(), "closeButtonPressed:"},
          std::pair{screen->closeButton(), "closeButtonPressed:"},
          std::pair{screen->cammeraButton(), "cammeraAction:"},
          std::pair{screen->galleryButton(), "galleryAction:"}}) {
        ASSERT_EQ(button->targets().size(), 1u);
        EXPECT_EQ(button->targets()[0].selector, selector);
    }
    EXPECT_EQ(screen->heightViewFactor(), 0.0);
    EXPECT_FALSE(ui::testing::writePng(*world.window, "photo_picker_chooser").empty());
}

// Both pickers' choosers keep their texts inside their controls on narrow and wide phones.
TEST(PickerLayoutFit, TextsStayInsideTheirControlsOnNarrowAndWidePhones) {
    for (const auto& phone : ui::testing::narrowAndWidePhones()) {
        const std::string size = ui::testing::sizeName(phone);
        SCOPED_TRACE(size);
        GalleryWorld photo(phone);
        // The chooser is opened while the arguments are evaluated, so its texts exist when they
        // are measured. An empty list means none sticks out.
        EXPECT_EQ(ui::testing::textsOutsideTheirControls(*photo.window, *photo.open()->view()),
                  std::vector<std::string>{});
        EXPECT_FALSE(ui::testing::writePng(*photo.window, "photo_picker_" + size).empty());
        // The second picker gets a world of its own, so the two choosers never share a window.
        testing::PickerWorld<ResourceImageController> resource(phone);
        EXPECT_EQ(ui::testing::textsOutsideTheirControls(*resource.window,
                                                         *resource.open()->view()),
                  std::vector<std::string>{});
        EXPECT_FALSE(ui::testing::writePng(*resource.window, "resource_image_" + size).empty());
    }
}

TEST(PhotoPickerLayout, IconsThatFailToDecodeLeaveTheirButtonsWithoutImages) {
    GalleryWorld world;
    // Both replaced before open(), so neither the codec nor the asset provider can supply a
    // picture when the screen is built.
    world.env->imageCodec = std::make_shared<NoImagesCodec>();
    world.env->assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
    const auto screen = world.open();
    for (const auto& button : {screen->goBackButton(), screen->closeButton(),
                               screen->cammeraButton(), screen->galleryButton()}) {
        EXPECT_EQ(button->image, nullptr) << button->name;
    }
    EXPECT_EQ(screen->titleView()->image, nullptr);
    // Asked for directly, the icon throws; during the build the same failure is only logged and
    // the button goes without an image.
    EXPECT_THROW(screen->back64ToImage(), Failure);
    // Throws for another reason: no profile has been read yet.
    EXPECT_THROW(screen->jsonresponse(), Failure);
    EXPECT_TRUE(world.log->contains("#### Exception null"))
        << ::testing::PrintToString(world.log->lines());
    // The layout does not depend on the images, so the full set of constraints is there and the
    // close button still works.
    EXPECT_EQ(constraintsOf(*screen->view()).size(), 28u);
    EXPECT_TRUE(screen->closeButton()->tap());
    EXPECT_FALSE(world.shown());
}

}  // namespace
}  // namespace tarvo::toolscreens

// What every tool screen shares: the handover, the one answer, the dismissals, the
// camera-access alert and the pickers' picture scaling and encoding.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../viewframe/LineForms.hpp"
#include "foundation/Failure.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "toolscreens/ImageScaling.hpp"
#include "toolscreens/ToolScreen.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::toolscreens {
namespace {

namespace ui = platform::ui;
using foundation::Failure;
using foundation::rx::Single;

// Reads a failure's message, or fails the test when `call` throws none.
template <class Call>
std::string failureOf(Call call) {
    // Only a Failure is caught here. Any other exception type leaves the helper, and gtest then
    // reports it against the calling test.
    try {
        call();
    } catch (const Failure& failure) {
        return failure.messageOrNull();
    }
    // A non-fatal failure, since gtest's ASSERT macros cannot be used in a function that returns a
    // value. The caller goes on and compares its expected message with the empty string.
    ADD_FAILURE() << "no failure";
    return {};
}

TEST(ToolScreenAnswer, ValueStandsBetweenTheFixedPiecesEscapedOnlyWhereJsonNeedsIt) {
    const struct {
        std::string value;
        std::string result;
    } cases[] = {
        {"abc", R"({"data":"abc"})"},
        {"", R"({"data":""})"},
        {"https://pay.example.test/q?a=1&b=2", R"({"data":"https://pay.example.test/q?a=1&b=2"})"},
        {"ñandú €/", R"({"data":"ñandú €/"})"},
        {R"(say "hi")", R"({"data":"say \"hi\""})"},
        {R"(C:\path)", R"({"data":"C:\\path"})"},
        {"two\nlines\t\x01", R"({"data":"two\nlines\t\u0001"})"},
    };
    for (const auto& c : cases) {
        const bus::ResponseMessage answer = answerRecord(c.value);
        EXPECT_EQ(answer.id(), "1111");
        EXPECT_EQ(answer.result(), c.result);
        EXPECT_FALSE(answer.error().has_value());
        // Reading the answer back with a JSON parser proves the escaping loses nothing,
        // independently of the expected texts above.
        EXPECT_EQ(nlohmann::json::parse(*answer.result()).at("data"), c.value) << c.value;
    }
}

// A host screen in a navigation controller, in a window, as the minimal frame has it.
struct ToolScreenHost : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The log capture therefore outlives
    // the screens, and env exists before the window, host and navigation that are built from it.
    platform::headless::ScopedLogCapture log;
    std::shared_ptr<ui::ScreenEnvironment> env =
        ui::testing::environmentFor(ui::testing::classicPhone());
    ui::Window window{env};
    std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::make(host, env);
    // The two ends of one answer: tests read the Single in first, while the screen gets the
    // emitter in second.
    std::pair<Single<bus::ResponseMessage>, AnswerEmitter> pending =
        Single<bus::ResponseMessage>::pending();

    ToolScreenHost() { window.setRootViewController(navigation); }

    // Does the whole handover, parent and emitter, before presenting. The parent is the host, but
    // the navigation controller is what presents, so tests look for the screen there. Each call
    // makes a new screen, yet all screens of one test share the same emitter.
    std::shared_ptr<ToolScreen> opened() {
        auto screen = std::make_shared<ToolScreen>(*ui::Coder::empty(), env);
        screen->setParentController(host);
        screen->setEmitter(pending.second);
        navigation->present(screen, true);
        return screen;
    }
};

TEST_F(ToolScreenHost, UnsetHandoverFailsNamingThePropertyAndTheCallerCanCatchIt) {
    // Neither setter is called, so each access below meets an unset property. The second message
    // names singleEmitter, although the call was to answer.
    ToolScreen screen(*ui::Coder::empty(), env);
    EXPECT_EQ(failureOf([&] { screen.parentController(); }),
              "lateinit property parentController has not been initialized");
    EXPECT_EQ(failureOf([&] { screen.answer("abc"); }),
              "lateinit property singleEmitter has not been initialized");
}

TEST_F(ToolScreenHost, AnswersOnceUnderId1111AndKeepsTheFirstResult) {
    const auto screen = opened();
    EXPECT_TRUE(screen->answer("first"));
    // The return value tells the caller whether its answer was taken. A late second one is refused
    // without an exception, and the Single keeps "first".
    EXPECT_FALSE(screen->answer("second"));
    ASSERT_NE(pending.first.value(), nullptr);
    EXPECT_EQ(*pending.first.value(), answerRecord("first"));
}

TEST_F(ToolScreenHost, DismissalsFollowTheEventThatClosesTheScreen) {
    // Through the host's navigation controller.
    auto screen = opened();
    EXPECT_EQ(navigation->presentedViewController(), screen);
    screen->dismissThroughParent();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->hasAppeared());

    // By itself.
    screen = opened();
    screen->dismissItself();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // An image picker over it goes first, then the screen.
    screen = opened();
    auto picker = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    screen->present(picker, true);
    screen->dismissPickerThenThroughParent(*picker);
    // Checked on the picker itself: the screen leaving the navigation controller would not show
    // that the picker was dismissed too.
    EXPECT_EQ(picker->presentingViewController(), nullptr);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // Closing is not answering: after all three dismissals the shared Single is still open.
    EXPECT_FALSE(pending.first.isSettled());
}

// Whoever presents the screen dismisses it, a navigation controller or not; a screen presented
// no more, its parent gone too, stays as it is.
TEST_F(ToolScreenHost, ItsPresenterDismissesItWhateverItIs) {
    auto bare = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    window.setRootViewController(bare);
    auto screen = std::make_shared<ToolScreen>(*ui::Coder::empty(), env);
    screen->setParentController(bare);
    bare->present(screen, true);
    screen->dismissThroughParent();
    EXPECT_EQ(bare->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->hasAppeared());

    auto orphan = std::make_shared<ToolScreen>(*ui::Coder::empty(), env);
    // The temporary shared_ptr is the parent's only owner, so the parent is gone when this
    // statement ends. The null on the next line shows that the screen does not keep its parent
    // alive, and that a lost parent reads as null where one never set throws.
    orphan->setParentController(std::make_shared<ui::ViewController>(*ui::Coder::empty(), env));
    EXPECT_EQ(orphan->parentController(), nullptr);
    // Nothing is left to check afterwards; the test passes if the call returns without throwing or
    // crashing.
    orphan->dismissThroughParent();
}

TEST_F(ToolScreenHost, CameraAlertOffersCancelAndOpeningTheApplicationsSettings) {
    auto opener = std::make_shared<platform::headless::HeadlessUrlOpener>();
    // Without this the headless opener would refuse the address. The test leaves
    // env->appSettingsUrl alone, so the "app-settings:" expected below is its default.
    opener->allowScheme("app-settings");
    env->urlOpener = opener;
    const auto screen = opened();

    screen->alertToEncourageCameraAccessInitially();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "IMPORTANTE");
    EXPECT_EQ(alert->message(), "Se requiere acceso a la cámara para capturar fotos!");
    EXPECT_EQ(alert->style(), ui::AlertStyle::Alert);
    // An ASSERT, because the lines below index both actions.
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, "Cancelar");
    EXPECT_EQ(alert->actions()[0].style, ui::AlertActionStyle::Default);
    EXPECT_EQ(alert->actions()[1].title, "Permitir");
    EXPECT_EQ(alert->actions()[1].style, ui::AlertActionStyle::Cancel);
    window.layoutIfNeeded();
    ui::testing::writePng(window, "tool_screen_camera_alert");

    EXPECT_TRUE(alert->tapAction("Cancelar"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(opener->opened().empty());

    screen->alertToEncourageCameraAccessInitially();
    // The first alert was dismissed by its tap, so the new one has to be fetched again.
    alert = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    EXPECT_TRUE(alert->tapAction("Permitir"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"app-settings:"});
    EXPECT_FALSE(pending.first.isSettled());
}

// An opener that cannot open, or that throws: the tap still ends quietly, with an error line.
struct ThrowingUrlOpener final : platform::UrlOpener {
    // Says yes, so that a caller that asks first still goes on to the throwing open.
    bool canOpen(std::string_view) override { return true; }
    platform::OpenOutcome open(std::string_view) override { throw std::runtime_error("no shell"); }
};

TEST_F(ToolScreenHost, SettingsAddressIsASettingAndAFailedOpenStaysInsideTheTap) {
    auto opener = std::make_shared<platform::headless::HeadlessUrlOpener>();
    // The scheme is never allowed on this opener, so opening the address fails with a reason
    // instead of an exception.
    env->appSettingsUrl = "x-settings:camera";
    env->urlOpener = opener;
    const auto screen = opened();
    screen->alertToEncourageCameraAccessInitially();
    std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController())
        ->tapAction("Permitir");
    // The opener's reason is the system's text, hidden; so is an exception's.
    EXPECT_TRUE(log->contains(viewframe::testing::hidden("no app opens x-settings:camera")));

    // Swapped while the screen is already open: the screen must look the opener up in env when it
    // needs it, not keep the one it was built with.
    env->urlOpener = std::make_shared<ThrowingUrlOpener>();
    screen->alertToEncourageCameraAccessInitially();
    EXPECT_NO_THROW(std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController())
                        ->tapAction("Permitir"));
    // The exception's type stays readable in the log, while its message appears only in hidden
    // form.
    EXPECT_TRUE(log->contains("std::runtime_error: " + viewframe::testing::hidden("no shell")));
}

TEST(ImageScaling, ScalesToTheHeightAtTenPixelsAPointOrGivesTheEmptyImage) {
    const auto codec = platform::makePlatformImageCodec();
    // 4000 x 3000 points in 400 x 300 pixels.
    const ui::Image photo = ui::Image::filled(400, 300, 200, 40, 40, 255, 0.1);
    // 20 points at ten pixels a point make 200 rows. The width follows the proportion: 4000 * 20 /
    // 3000 = 26.67 points, or 266.7 pixels, rounded to 267. Read back, that is 26.7 points, hence
    // the tolerance of 0.05 below.
    const ui::Image scaled = resizer(photo, 20.0, *codec);
    EXPECT_EQ(scaled.pixelHeight, 200);
    EXPECT_EQ(scaled.pixelWidth, 267);
    EXPECT_NEAR(scaled.size().width, 26.67, 0.05);  // whole pixels: 267 of them
    EXPECT_DOUBLE_EQ(scaled.size().height, 20.0);

    // NaN is listed because it compares false with everything, so a plain "height <= 0" check
    // would let it through.
    for (double height : {0.0, -5.0, std::nan("")}) {
        EXPECT_TRUE(resizer(photo, height, *codec).empty()) << height;
    }
    EXPECT_TRUE(resizer(ui::Image{}, 20.0, *codec).empty());
}

TEST(ImageScaling, EncodesJpegAsPaddedStandardBase64AndNothingForTheEmptyImage) {
    const auto codec = platform::makePlatformImageCodec();
    // 30 x 40 points scaled to a height of 20 become 15 x 20 points, that is 150 x 200 pixels.
    const ui::Image scaled = resizer(ui::Image::filled(30, 40, 10, 120, 200), 20.0, *codec);
    const auto text = jpegBase64(scaled, *codec);
    ASSERT_TRUE(text.has_value());
    // Padding fills the last group, so the length is a multiple of four. The character check below
    // also rules out line breaks and the URL-safe "-" and "_".
    EXPECT_EQ(text->size() % 4, 0u);
    EXPECT_EQ(text->find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const std::string jpeg = viewframe::decodeBase64(*text);
    // FF D8 is the marker that starts every JPEG stream.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    const auto back = codec->decode(jpeg);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixelWidth, scaled.pixelWidth);
    EXPECT_EQ(back->pixelHeight, 200);
    // Best quality keeps a flat colour within a step or two.
    EXPECT_NEAR(back->rgba[0], 10, 3);
    EXPECT_NEAR(back->rgba[2], 200, 3);

    // The empty image gives no value at all, not an empty string, so a caller can tell a failed
    // encoding from a text.
    EXPECT_FALSE(jpegBase64(ui::Image{}, *codec).has_value());
}

}  // namespace
}  // namespace tarvo::toolscreens

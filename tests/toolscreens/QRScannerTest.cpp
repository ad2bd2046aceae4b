// The scanner end to end on the headless camera: frames drawn by ZXing's writer go through the
// code reader to the screen, which answers once and closes; the camera's life follows the
// screen's; denied access, closing buttons and failing callbacks answer nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../viewframe/LineForms.hpp"
#include "ScannerWorld.hpp"
#include "foundation/LateInit.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/CodeFrames.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/headless/ScriptedCodeDecoder.hpp"
#include "platform/linux/ui/PngRenderer.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"

namespace tarvo::toolscreens {
namespace {

namespace ui = platform::ui;
using Lines = std::vector<std::string>;
using testing::ScannerWorld;
using ZXing::BarcodeFormat;

// A portrait camera frame with the code in its middle.
ui::Image frameWith(BarcodeFormat format, const std::string& text) {
    // The size matters to the tests that place the green frame: 720 x 1280 is also the frameSize
    // given to the hand-made detections.
    return tarvo::testing::codeFrame(format, text, 720, 1280, 300);
}

// Counts whole lines that are equal to the given one; a line that merely contains it is not
// counted.
long count(const Lines& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// Searches depth first and never looks at the root itself. A view with the name that is not a
// button gives null through the cast.
std::shared_ptr<ui::Button> buttonNamed(const ui::View& root, const std::string& name) {
    for (const auto& child : root.subviews()) {
        if (child->name == name) return std::dynamic_pointer_cast<ui::Button>(child);
        if (auto inner = buttonNamed(*child, name)) return inner;
    }
    return nullptr;
}

// Waits until the frame given to the camera has been decoded and its detections, if any, told.
bool settled(ScannerWorld& world) {
    const auto& reader = world.scanner->captureSession()->output();
    // All three conditions are needed. Before the frame has come through, the reader is idle and
    // the queue may be empty, so the preview's image tells that it has arrived; the other two then
    // tell that decoding and its callbacks are over. Both callers use this for the first frame of
    // a new world, when the preview has no image yet.
    return world.queue->runUntil([&] {
        return world.scanner->videoPreviewLayer()->image && reader->idle() &&
               world.queue->pending() == 0;
    });
}

TEST(ScannerEndToEnd, EachCodeIsAnsweredOnceUnderId1111AndTheScreenCloses) {
    // What a code holds is its maker's: a line shows only its length and hash, whatever it
    // begins with.
    const struct {
        BarcodeFormat format;
        std::string text;
    } codes[] = {
        {BarcodeFormat::QRCode, "abc"},
        {BarcodeFormat::EAN13, "4006381333931"},
        {BarcodeFormat::Code128, "TARVO-128"},
        {BarcodeFormat::PDF417, "pago 42 \"MXN\""},
        {BarcodeFormat::DataMatrix, "dm:7731"},
        {BarcodeFormat::QRCode,
         "BEGIN:VCARD\nVERSION:3.0\nFN:Anacleta Perezgil\nTEL:+525512349876\n"
         "ADR:;;Calle Olmo 77;Ciudad;;;\nEND:VCARD"},
        {BarcodeFormat::QRCode,
         "scroll content=1.0==2.0 anacleta.p@correo.example 4915661122334455"},
        {BarcodeFormat::QRCode, "VNRectangleFeature===> anacleta.p@correo.example"},
        {BarcodeFormat::QRCode, "*****getContacts=== Anacleta 5512349876"},
    };
    // A new world for each code, since a scanner answers once and closes. The test takes the whole
    // way: camera frame, reader, screen, answer, log.
    for (const auto& code : codes) {
        SCOPED_TRACE(code.text);
        ScannerWorld world;
        const auto scanner = world.open();
        EXPECT_TRUE(world.camera->isRunning());
        world.camera->deliver(frameWith(code.format, code.text));
        // The wait is on the answer, because decoding ends in work that the queue has to run. An
        // ASSERT, as everything below reads the answer.
        ASSERT_TRUE(world.queue->runUntil([&] { return world.answer.isSettled(); }));

        ASSERT_NE(world.answer.value(), nullptr);
        // The text must come through unchanged, with the quotes of the PDF417 sample and the line
        // breaks of the vCard.
        EXPECT_EQ(*world.answer.value(), answerRecord(code.text));
        EXPECT_FALSE(world.camera->isRunning());
        EXPECT_FALSE(world.shown());
        // The green frame surrounds the code, which lies in the middle of the preview.
        const ui::Rect green = scanner->qrCodeFrameView()->frame;
        const ui::Rect preview = scanner->previewView()->bounds();
        // A frame that was never moved has no width, so this bound rules it out before the centre
        // is compared. The centre may be off by 6 points, since the corners come from a real
        // decoding and not from fixed numbers.
        EXPECT_GT(green.width(), 50.0);
        EXPECT_NEAR(green.minX() + green.width() / 2, preview.width() / 2, 6.0);
        EXPECT_NEAR(green.minY() + green.height() / 2, preview.height() / 2, 6.0);
        EXPECT_EQ(scanner->qrCodeFrameView()->layer.borderWidth, 2.0);
        EXPECT_EQ(scanner->qrCodeFrameView()->layer.borderColor, (ui::Color{0, 1, 0, 1}));

        const Lines lines = world.log->lines();
        const Lines steps{"Paso 1", "Paso 2", "Paso 2.1", "Paso 3", "Paso 4", "Paso 5", "Paso 6"};
        // std::search wants the steps next to each other and in this order, so a step left out,
        // repeated or split by another line fails the check.
        auto at = std::search(lines.begin(), lines.end(), steps.begin(), steps.end());
        EXPECT_NE(at, lines.end());
        const Lines detected{"**** QR code is detected ****",
                             viewframe::testing::hidden(code.text)};
        // The same kind of search for a pair: the notice and, right behind it, the line that
        // stands for the code's text.
        EXPECT_NE(std::search(lines.begin(), lines.end(), detected.begin(), detected.end()),
                  lines.end());
        // Pieces and not whole texts, so that a partly hidden line fails too. "5512349876" also
        // matches inside the vCard's longer number +525512349876.
        for (const char* part : {"Anacleta", "5512349876", "Olmo", "correo", "4915661122334455"})
            EXPECT_FALSE(world.log->contains(part)) << part;
    }
}

// Draws two pictures, one while scanning and one with a code found. The first frame is plain grey:
// it fills the preview without giving a code that would close the screen.
TEST(ScannerEndToEnd, PictureOfTheCodeInsideItsGreenFrame) {
    ScannerWorld world;
    const auto scanner = world.open();
    world.camera->deliver(ui::Image::filled(720, 1280, 128, 128, 128));
    ASSERT_TRUE(settled(world));
    world.window->layoutIfNeeded();
    EXPECT_FALSE(ui::testing::writePng(*world.window, "scanner_scanning").empty());

    world.camera->deliver(frameWith(BarcodeFormat::QRCode, "https://pay.example.test/q/7731"));
    ASSERT_TRUE(world.queue->runUntil([&] { return world.answer.isSettled(); }));
    // The screen has closed; its tree still shows the last frame and the frame around the code.
    std::filesystem::create_directories("screens");
    // Renders the scanner's own view and not the window, which no longer shows the scanner after
    // the answer.
    EXPECT_TRUE(platform::linux_impl::PngRenderer().render(*scanner->view(),
                                                           "screens/scanner_code_in_frame.png"));
}

// Covers a detection that was under way when the camera stopped. It is passed straight to
// captureOutput(), so its arrival after the answer does not hang on timing.
TEST(ScannerEndToEnd, ALateDetectionNeitherAnswersNorClosesAnotherScreenAgain) {
    ScannerWorld world;
    const auto scanner = world.open();
    world.camera->deliver(frameWith(BarcodeFormat::QRCode, "first"));
    ASSERT_TRUE(world.queue->runUntil([&] { return world.answer.isSettled(); }));

    // The next tool screen is up when a detection decoded before the stop arrives.
    auto next = std::make_shared<ui::ViewController>(*ui::Coder::empty(), world.env);
    // Presented on the same navigation controller that showed the scanner: if the late detection
    // closed a screen again, it would be this one.
    world.navigation->present(next, true);
    platform::CodeDetection late;
    late.text = "late";
    late.frameSize = {720, 1280};
    scanner->captureOutput({late});
    EXPECT_EQ(world.navigation->presentedViewController(), next);
    EXPECT_EQ(*world.answer.value(), answerRecord("first"));
    // Still one notice, from the first code: the late detection is dropped before it is logged,
    // not merely before it is answered.
    EXPECT_EQ(count(world.log->lines(), "**** QR code is detected ****"), 1);
    EXPECT_FALSE(world.log->contains("late"));
}

TEST(ScannerEndToEnd, ACodabarIsNeverReported) {
    ScannerWorld world;
    const auto scanner = world.open();
    world.camera->deliver(frameWith(BarcodeFormat::Codabar, "A123456B"));
    ASSERT_TRUE(settled(world));
    EXPECT_FALSE(world.answer.isSettled());
    // The green frame has not been touched, so the Codabar did not even count as a code without
    // text, which would have moved it.
    EXPECT_EQ(scanner->qrCodeFrameView()->frame, ui::Rect{});
    EXPECT_TRUE(world.shown());

    // The same scanner then reads a QR code, which shows that the silence before came from the
    // format and not from a stopped reader.
    world.camera->deliver(frameWith(BarcodeFormat::QRCode, "after codabar"));
    ASSERT_TRUE(world.queue->runUntil([&] { return world.answer.isSettled(); }));
    EXPECT_EQ(*world.answer.value(), answerRecord("after codabar"));
}

TEST(ScannerEndToEnd, ACodeWithoutTextMovesTheFrameAndAnEmptyDetectionCollapsesIt) {
    ScannerWorld world;
    auto decoder = std::make_shared<platform::headless::ScriptedCodeDecoder>();
    // Replaced before open(), so that the screen's reader is built with it. The pictures delivered
    // below are plain grey; what is detected comes from the script alone.
    world.env->codeDecoder = decoder;
    const auto scanner = world.open();
    // The text is left unset on purpose, while the corners form a square of 200 x 200 pixels in
    // the frame's own coordinates.
    platform::CodeDetection noText;
    noText.type = platform::CodeType::aztec;
    noText.corners = {{{260, 540}, {460, 540}, {460, 740}, {260, 740}}};
    noText.frameSize = {720, 1280};
    decoder->setDetections({noText});
    world.camera->deliver(ui::Image::filled(720, 1280, 128, 128, 128));
    // There is no answer to wait for here, so the moved frame itself is the signal.
    ASSERT_TRUE(world.queue->runUntil(
        [&] { return scanner->qrCodeFrameView()->frame != ui::Rect{}; }));
    // Aspect fill of 720 x 1280 into 375 x 724: scale 0.5656..., 16.3 points cut each side.
    const double scale = 724.0 / 1280.0;
    // The scale is 0.565625, so the 200 pixels become 113.125 points. The scaled picture is 407.25
    // wide, which puts its left edge at (375 - 407.25) / 2 = -16.125; adding 260 x 0.565625 =
    // 147.0625 gives a minX of 130.9375. The height fits exactly, so minY is just 540 x 0.565625 =
    // 305.4375.
    const ui::Rect green = scanner->qrCodeFrameView()->frame;
    EXPECT_NEAR(green.width(), 200 * scale, 1e-9);
    EXPECT_NEAR(green.minX(), (375 - 720 * scale) / 2 + 260 * scale, 1e-9);
    EXPECT_NEAR(green.minY(), 540 * scale, 1e-9);
    EXPECT_TRUE(world.camera->isRunning());

    // An empty list is reported too and is not the same as no report: it takes the frame away from
    // the place where the last code was.
    decoder->setDetections({});
    world.camera->deliver(ui::Image::filled(720, 1280, 128, 128, 128));
    ASSERT_TRUE(world.queue->runUntil([&] { return world.log->contains("No QR code is detected ---"); }));
    EXPECT_EQ(scanner->qrCodeFrameView()->frame, ui::Rect{});
    EXPECT_FALSE(world.answer.isSettled());
    EXPECT_TRUE(world.shown());
}

TEST(ScannerEndToEnd, DeniedCameraShowsTheAlertAtEachAppearanceAndNoCamera) {
    ScannerWorld world;
    // Set before open(), because the screen asks for the permission when it appears.
    world.authorization->setVideoStatus(platform::CameraAuthorizationStatus::denied);
    const auto scanner = world.open();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(scanner->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "IMPORTANTE");
    world.window->layoutIfNeeded();
    ui::testing::writePng(*world.window, "scanner_camera_denied");
    // The alert is itself a presented screen, so it is closed before the scanner presents another
    // one.
    alert->tapAction("Cancelar");

    // Covered by another screen and shown again: the alert comes again.
    auto cover = std::make_shared<ui::ViewController>(*ui::Coder::empty(), world.env);
    scanner->present(cover, false);
    cover->dismiss(false);
    EXPECT_NE(std::dynamic_pointer_cast<ui::AlertController>(scanner->presentedViewController()),
              nullptr);
    // One line for each appearance: the permission is looked at again every time and not
    // remembered from the first.
    EXPECT_EQ(count(world.log->lines(), "Entrando a validación de permisos para camara"), 2);
    EXPECT_FALSE(world.log->contains("Paso 1"));
    EXPECT_EQ(world.camera->opens(), 0);
    // Without access the camera is never set up, so the property has no value and reading it
    // throws.
    EXPECT_THROW(scanner->videoPreviewLayer(), foundation::Failure);
    EXPECT_FALSE(world.answer.isSettled());
}

TEST(ScannerEndToEnd, BackCloseAndContinueCloseTheScreenWithoutAnAnswer) {
    for (const char* name : {"backButton", "closeButton", "continueButton"}) {
        SCOPED_TRACE(name);
        ScannerWorld world;
        const auto scanner = world.open();
        // Emptied here so that the lines found below come from the closing action and not from
        // opening the screen.
        world.log.log().clear();
        // The event is sent directly because continueButton lies in the strip that is hidden while
        // scanning.
        buttonNamed(*scanner->view(), name)->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_FALSE(world.shown());
        EXPECT_FALSE(world.answer.isSettled());
        EXPECT_FALSE(world.camera->isRunning());
        const Lines lines = world.log->lines();
        // The action logs four lines in a row: its own mark, the host, the navigation controller
        // and the host's view.
        const Lines expected{"---------actionFinish11------------", world.host->description(),
                             world.navigation->description(), world.host->view()->description()};
        EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()),
                  lines.end());
    }
}

// Separates setting up from running: the set-up happens once, while the camera starts and stops
// with the screen's appearances.
TEST(ScannerCamera, SetUpOnceRunsWhileShownAndStopsWhenClosedOrDestroyed) {
    ScannerWorld world;
    auto scanner = world.open();
    EXPECT_TRUE(world.camera->isRunning());
    const auto reader = scanner->captureSession()->output();

    auto cover = std::make_shared<ui::ViewController>(*ui::Coder::empty(), world.env);
    scanner->present(cover, false);
    EXPECT_FALSE(world.camera->isRunning());
    cover->dismiss(false);
    EXPECT_TRUE(world.camera->isRunning());
    // One opening when the screen appeared and one when the cover went away. The set-up was not
    // repeated: "Paso 1" stands once in the log and the session keeps the same reader.
    EXPECT_EQ(world.camera->opens(), 2);
    EXPECT_EQ(count(world.log->lines(), "Paso 1"), 1);
    EXPECT_EQ(scanner->captureSession()->output(), reader);

    buttonNamed(*scanner->view(), "closeButton")->tap();
    EXPECT_FALSE(world.camera->isRunning());

    // Gone with its screen: a frame after that reaches nobody.
    std::weak_ptr<QRScannerController> gone = scanner;
    scanner.reset();
    world.scanner.reset();
    EXPECT_TRUE(gone.expired());
    // Closing stopped the camera, so it is started by hand; otherwise the frame might be dropped
    // there and prove nothing about the reader.
    world.camera->start();
    world.camera->deliver(frameWith(BarcodeFormat::QRCode, "nobody"));
    // settled() cannot be used here, as it reads the world's scanner, which has just been
    // released.
    world.queue->runUntilIdle();
    EXPECT_FALSE(world.answer.isSettled());
}

// Two cases told apart by the log: a camera that refuses to open is still set up through "Paso 6",
// while with no camera the set-up does not begin.
TEST(ScannerCamera, ACameraThatDoesNotOpenOrNoCameraLeavesTheScreenOpenAndSilent) {
    {
        ScannerWorld world;
        world.camera->setOpens(false);
        const auto scanner = world.open();
        EXPECT_TRUE(world.log->contains("Paso 6"));
        EXPECT_FALSE(world.camera->isRunning());
        EXPECT_TRUE(world.shown());
    }
    {
        ScannerWorld world;
        world.env->videoCamera = nullptr;
        const auto scanner = world.open();
        EXPECT_FALSE(world.log->contains("Paso 1"));
        EXPECT_TRUE(world.shown());
        EXPECT_FALSE(world.answer.isSettled());
    }
}

TEST(ScannerCamera, ACameraThatGivesNoFrameAnswersItsFailureAndCloses) {
    ScannerWorld world;
    const auto scanner = world.open();
    ASSERT_TRUE(world.camera->isRunning());
    // No frame has been delivered, and the timers move only when the test advances them, so the
    // whole timeout passes without real waiting.
    world.cameraTimers->advance(platform::deviceSettings().cameraFrameTimeout);
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_FALSE(world.shown());
    ASSERT_NE(world.answer.value(), nullptr);
    EXPECT_EQ(world.answer.value()->id(), "1111");
    // Here the page does get an answer, an error under the same id as a code's. The ASSERT guards
    // the reading of the error's type below.
    ASSERT_TRUE(world.answer.value()->error());
    EXPECT_EQ(world.answer.value()->error()->typeName(), "CameraFailure");
}

TEST(ScannerCallbacks, NothingThrownInACallbackLeavesIt) {
    ScannerWorld world;
    // Never handed over or shown: every property the callbacks read is unset.
    auto bare = std::make_shared<QRScannerController>(*ui::Coder::empty(), world.env);
    platform::CodeDetection code;
    code.text = "abc";
    EXPECT_NO_THROW(bare->captureOutput({code}));
    EXPECT_NO_THROW(bare->captureOutput({}));
    EXPECT_NO_THROW(bare->actionFinish());
    // One line each for the preview layer, the code's frame view and the parent controller.
    // Each line is the unset property's failure message: the property's name is the
    // library's own, so it shows.
    for (const char* property : {"videoPreviewLayer", "qrCodeFrameView", "parentController"}) {
        // The text is built in full, so the check also holds the wording of the failure and not
        // only the property's name.
        const std::string line = std::string("#### Exception lateinit property ") + property +
                                 " has not been initialized";
        EXPECT_TRUE(world.log->contains(line)) << line << "\n"
                                               << ::testing::PrintToString(world.log->lines());
    }
}

}  // namespace
}  // namespace tarvo::toolscreens

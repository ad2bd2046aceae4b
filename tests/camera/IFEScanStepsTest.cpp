// The ID-card scan screen with a headless camera: lifecycle, camera decision, guide, timers on
// the manual clock, the preview's worker path, the still, and the capture steps with the
// buttons they leave on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ScanWorld.hpp"
#include "bus/service/Bus.hpp"
#include "camera/ProcessImage.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/ui/AlertController.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::camera {
namespace {

namespace ui = platform::ui;
using testing::ScanWorld;
using testing::sensorFrame;
using Status = platform::CameraAuthorizationStatus;

constexpr char kFront[] = "Captura de los datos de la parte frontal de tu INE";
constexpr char kBack[] = "Captura de los datos de la parte posterior de tu INE";

bool on(const ui::Button& b) { return b.enabled && b.userInteractionEnabled; }
bool off(const ui::Button& b) { return !b.enabled && !b.userInteractionEnabled; }

// The pixel at (x, y) of an RGBA image.
const std::uint8_t* pixel(const ui::Image& image, int x, int y) {
    return &image.rgba[(static_cast<std::size_t>(y) * image.pixelWidth + x) * 4];
}
bool reddish(const std::uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; }

TEST(CardImageTest, CropRectTable) {
    struct Case {
        ui::Size bounds;
        ui::Rect expected;
    } cases[] = {
        {{360, 600}, {{0, 40}, {720, 1200}}},
        {{375, 734}, {{0, -64.64}, {720, 1409.28}}},  // taller than the frame
        {{9, 16}, {{0, 0}, {720, 1280}}},              // the frame's own aspect
        {{0, 600}, {{0, 0}, {720, 1280}}},             // no area: the whole frame
    };
    for (const auto& c : cases) {
        const auto r = cropRect({720, 1280}, c.bounds);
        EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-9);
        EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-9) << c.bounds.width;
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-9);
    }
}

TEST(CardImageTest, StillCropSidesAreMultiplesOfFourTruncatedAndSaturating) {
    const auto a = stillCropRect({720, 1280}, {328, 210});
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (ui::Rect{{0, 410}, {720, 460}}));
    const auto b = stillCropRect({721.5, 1280}, {328, 210});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 720);
    EXPECT_DOUBLE_EQ(b->minX(), 0.75);
    // Taller than the still: beyond it equally at both ends.
    const auto c = stillCropRect({720, 1280}, {100, 400});
    EXPECT_EQ(*c, (ui::Rect{{0, -800}, {720, 2880}}));
    EXPECT_FALSE(stillCropRect({720, 1280}, {0, 210}));

    EXPECT_EQ(sideInMultiplesOf4(460.97), 460);
    EXPECT_EQ(sideInMultiplesOf4(-7.9), -4);
    EXPECT_EQ(sideInMultiplesOf4(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(sideInMultiplesOf4(1e300), 2147483644);
    EXPECT_EQ(sideInMultiplesOf4(-1e300), -2147483648);
}

TEST(CardImageTest, AnUprightStillIsCutWithinItselfAtThePreviewsAspect) {
    // A 16:9 still is less tall than the guide's aspect at its full width: its full height.
    EXPECT_EQ(*stillCropWithin({640, 360}, {336, 207.25}), (ui::Rect{{30, 0}, {580, 360}}));
    EXPECT_EQ(*stillCropWithin({1280, 720}, {336, 207.25}), (ui::Rect{{58, 0}, {1164, 720}}));
    // A still taller than the aspect: its full width, as the turned still's crop.
    EXPECT_EQ(*stillCropWithin({720, 1280}, {328, 210}), *stillCropRect({720, 1280}, {328, 210}));
    EXPECT_FALSE(stillCropWithin({640, 360}, {0, 210}));
}

TEST(CardImageTest, TurningPutsTheSensorsTopLeftAtTheTopRightAndLeavesBeyondTransparent) {
    using Orientation = platform::CameraFrameOrientation;
    ui::Image sensor = ui::Image::filled(4, 2, 0, 0, 0);
    sensor.rgba[0] = 255;  // top left of the sensor
    EXPECT_EQ(uprightSize(sensor, Orientation::turnedAnticlockwise), (ui::Size{2, 4}));
    const auto turned = uprightCut(sensor, {{0, 0}, {2, 4}}, Orientation::turnedAnticlockwise);
    ASSERT_EQ(turned.pixelWidth, 2);
    ASSERT_EQ(turned.pixelHeight, 4);
    EXPECT_EQ(pixel(turned, 1, 0)[0], 255);  // top right
    EXPECT_EQ(pixel(turned, 0, 0)[0], 0);
    const auto beyond =
        uprightCut(sensor, {{0, -1}, {2, 6}}, Orientation::turnedAnticlockwise);
    EXPECT_EQ(pixel(beyond, 1, 0)[3], 0);      // above the picture: transparent
    EXPECT_EQ(pixel(beyond, 1, 1)[0], 255);
    EXPECT_EQ(pixel(beyond, 0, 5)[3], 0);      // below it

    // An upright frame stays as it is, cut; beyond it transparent too.
    EXPECT_EQ(uprightSize(sensor, Orientation::upright), (ui::Size{4, 2}));
    const auto kept = uprightCut(sensor, {{-1, 0}, {3, 3}}, Orientation::upright);
    ASSERT_EQ(kept.pixelWidth, 3);
    EXPECT_EQ(pixel(kept, 0, 0)[3], 0);  // left of the picture
    EXPECT_EQ(pixel(kept, 1, 0)[0], 255);
    EXPECT_EQ(pixel(kept, 2, 0)[0], 0);
    EXPECT_EQ(pixel(kept, 1, 2)[3], 0);  // below it
}

TEST(ScanScreenTest, ConstructionConfigurationAndLifecycle) {
    ScanWorld world;
    auto screen = std::make_shared<IFEScanController>(*ui::Coder::empty(), world.env);
    EXPECT_TRUE(screen->paso1());
    EXPECT_EQ(screen->imageFront(), "");
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(screen->logoAspect(), 0.2);
    EXPECT_EQ(screen->bgColor(), (ui::Color{131 / 255.0, 131 / 255.0, 131 / 255.0, 1.0}));
    EXPECT_EQ(screen->bgColorTransparent().alpha, 0.35);
    EXPECT_EQ(screen->BASE_URL2(), "/dev/dunamor/data?id=ine");  // no OCR origin given
    EXPECT_FALSE(screen->borderDetectLastRectangleFeature());
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    // Read before `setupConfiguration`: a failure naming the property.
    try {
        (void)screen->tarvoId();
        ADD_FAILURE();
    } catch (const foundation::Failure& f) {
        EXPECT_EQ(f.messageOrNull(), "lateinit property tarvoId has not been initialized");
    }
    EXPECT_THROW((void)screen->parentController(), foundation::Failure);

    const auto scanner = world.open();
    EXPECT_EQ(scanner->parentController(), world.host);
    EXPECT_EQ(scanner->tarvoId(), "ana");
    const auto lines = world.log->lines();
    const std::vector<std::string> expected{
        "-----------IFEScanController---loadView-----------------",
        "-----------IFEScanController---viewDidLoad-----------------",
        "####  viewDidAppear ",
        "####  viewDidAppear 2 ",
        "####  viewDidAppear 3 ",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
    EXPECT_DOUBLE_EQ(scanner->widthViewFactor(), 1.0);
    EXPECT_DOUBLE_EQ(scanner->heightViewFactor(), 1.0);
    EXPECT_TRUE(world.camera->isRunning());
    EXPECT_EQ(scanner->containerCapturedView()->subviews().front(), scanner->glkView());

    // Guide: four 30-point corner squares, top right first.
    const ui::Rect frame = scanner->containerPreviewView()->bounds();
    const auto& mask = *scanner->containerPreviewView()->layer.mask;
    ASSERT_EQ(mask.size(), 4u);
    EXPECT_EQ(mask[0], (ui::Rect{{frame.width() - 30, 0}, {30, 30}}));
    EXPECT_EQ(mask[1], (ui::Rect{{0, 0}, {30, 30}}));
    EXPECT_EQ(mask[2], (ui::Rect{{0, frame.height() - 30}, {30, 30}}));
    EXPECT_EQ(mask[3], (ui::Rect{{frame.width() - 30, frame.height() - 30}, {30, 30}}));
    EXPECT_TRUE(scanner->resultImageView()->layer.mask.has_value());

    // The 0.7 s timer raises the flag; leaving the screen stops camera and timer.
    world.timers->advance(std::chrono::milliseconds(699));
    EXPECT_FALSE(scanner->borderDetectFrame());
    world.timers->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(scanner->borderDetectFrame());
    auto other = std::make_shared<ui::ViewController>(*ui::Coder::empty(), world.env);
    world.navigation->pushViewController(other, false);
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_EQ(scanner->borderDetectTimeKeeper(), nullptr);
    EXPECT_EQ(world.timers->activeTimers(), 0u);
    // Back again: the same camera input, a new timer (one only), the camera running.
    world.navigation->popViewController(false);
    EXPECT_TRUE(world.camera->isRunning());
    EXPECT_EQ(world.timers->activeTimers(), 1u);
    EXPECT_EQ(world.camera->opens(), 2);
    EXPECT_EQ(scanner->containerCapturedView()->subviews().front(), scanner->glkView());
    EXPECT_EQ(scanner->containerCapturedView()->subviews()[1]->name, "captureHeaderView");
}

TEST(ScanScreenTest, GuideSquaresFollowTheWidthAndOverlapOnASmallView) {
    ScanWorld world(ui::testing::phone(414, 896, {44, 0, 34, 0}));
    const auto scanner = world.open();
    EXPECT_DOUBLE_EQ((*scanner->containerPreviewView()->layer.mask)[1].width(), 34.5);
    ui::View tiny;
    tiny.frame = {{0, 0}, {40, 20}};
    scanner->drawGuide(tiny);
    EXPECT_EQ((*tiny.layer.mask)[0], (ui::Rect{{5.5, 0}, {34.5, 34.5}}));
    EXPECT_EQ((*tiny.layer.mask)[2], (ui::Rect{{0, -14.5}, {34.5, 34.5}}));
}

TEST(ScanScreenTest, DeniedCameraShowsTheAlertAndTheScreenStillRuns) {
    ScanWorld world;
    world.authorization->setVideoStatus(Status::denied);
    const auto scanner = world.open();
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(world.presented());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "IMPORTANTE");
    EXPECT_EQ(alert->message(), "Se requiere acceso a la cámara para capturar fotos!");
    EXPECT_EQ(scanner->glkView(), nullptr);  // no camera set up
    EXPECT_TRUE(scanner->containerPreviewView()->layer.mask.has_value());
    EXPECT_EQ(world.timers->activeTimers(), 1u);
    EXPECT_FALSE(world.camera->isRunning());
    ASSERT_TRUE(alert->tapAction("Permitir"));
    EXPECT_EQ(world.opener->opened(), std::vector<std::string>{"app-settings:"});

    // At "Tomar fotografía" too: the alert, nothing stored, the camera button on again.
    scanner->cameraButton()->tap();
    const auto again = std::dynamic_pointer_cast<ui::AlertController>(world.presented());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->tapAction("Cancelar"));
    EXPECT_EQ(world.opener->opened().size(), 1u);
    EXPECT_FALSE(scanner->actionCameraCaptureClicked());
    EXPECT_TRUE(on(*scanner->cameraButton()));
    EXPECT_EQ(scanner->imageFront(), "");
}

TEST(ScanScreenTest, NotYetAskedSetsTheCameraUpAtOnce) {
    ScanWorld world;
    world.authorization->setVideoStatus(Status::notDetermined);
    const auto scanner = world.open();
    EXPECT_EQ(world.presented(), nullptr);
    EXPECT_TRUE(world.camera->isRunning());
    // The capture itself asks for authorised access.
    scanner->cameraButton()->tap();
    EXPECT_NE(std::dynamic_pointer_cast<ui::AlertController>(world.presented()), nullptr);
}

TEST(ScanScreenTest, PreviewFramesAreTurnedCutAndScaledOffTheMainThreadOneAtATime) {
    ScanWorld world;
    const auto scanner = world.open();
    const ui::Size bounds = scanner->containerCapturedView()->bounds().size;  // 360 x 620
    ASSERT_EQ(bounds, (ui::Size{360, 620}));

    world.camera->deliver(sensorFrame());
    world.camera->deliver(sensorFrame({440, 0}, 30));  // arrives while the first converts
    world.queue->runOnce();
    EXPECT_TRUE(scanner->isCapturing());
    world.queue->runOnce();  // the second frame: dropped, not queued behind the first
    ASSERT_TRUE(world.queue->runUntil([&] { return !scanner->isCapturing(); }));
    const auto shown = scanner->glkView()->image;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelWidth, 360);
    EXPECT_EQ(shown->pixelHeight, 620);
    // The first frame's desk (shade 90), not the second's (30); its red mark at the top right.
    EXPECT_GT(pixel(*shown, 10, 600)[0], 60);
    EXPECT_TRUE(reddish(pixel(*shown, 350, 225)));
    EXPECT_EQ(world.log->lines().size(), 5u);  // the lifecycle lines only: frames log nothing
}

// The smallest rectangle holding every pixel of `image` that `is` holds for.
template <class Is>
ui::Rect boxOf(const ui::Image& image, Is is) {
    int left = image.pixelWidth, top = image.pixelHeight, right = -1, bottom = -1;
    for (int y = 0; y < image.pixelHeight; ++y) {
        for (int x = 0; x < image.pixelWidth; ++x) {
            if (!is(pixel(image, x, y))) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {{double(left), double(top)}, {double(right - left + 1), double(bottom - top + 1)}};
}
bool cardLight(const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 180; }

// A card held up to a phone held upright or to a desk camera shows as a person holds it, in the
// preview and in the photo: landscape, its top-left mark at its top left, inside the guide.
TEST(ScanScreenTest, ACardShowsUprightWhicheverWayTheCameraGivesItsFrames) {
    using Orientation = platform::CameraFrameOrientation;
    const struct {
        const char* camera;
        Orientation orientation;
        ui::Image frame;
    } cases[] = {
        {"a phone's sensor", Orientation::turnedAnticlockwise, testing::cardBeforeAPhone()},
        {"a desk camera", Orientation::upright, testing::cardScene(1280, 720)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        ScanWorld world;
        world.camera->setFrameOrientation(c.orientation);
        const auto scanner = world.open();
        const auto expectUprightCard = [](const ui::Image& image) {
            const ui::Rect card = boxOf(image, cardLight);
            const ui::Rect mark = boxOf(image, reddish);
            EXPECT_GT(card.width(), 1.4 * card.height());
            EXPECT_LT(card.width(), 1.8 * card.height());
            EXPECT_LT(mark.maxX(), card.minX() + card.width() / 2);
            EXPECT_LT(mark.maxY(), card.minY() + card.height() / 2);
            return card;
        };

        const std::string camera =
            c.orientation == Orientation::upright ? "upright_camera" : "phone_sensor";
        ASSERT_TRUE(world.deliverAndSettle(c.frame));
        world.window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_preview_" + camera).empty());
        const auto shown = scanner->glkView()->image;
        ASSERT_TRUE(shown);
        const ui::Rect card = expectUprightCard(*shown);
        // The preview fills the capture view: its pixels are the view's points.
        const ui::Rect guide = scanner->containerPreviewView()->frame;
        EXPECT_GT(card.minX(), guide.minX());
        EXPECT_LT(card.maxX(), guide.maxX());
        EXPECT_GT(card.minY(), guide.minY());
        EXPECT_LT(card.maxY(), guide.maxY());

        ASSERT_TRUE(world.takePhoto(c.frame));
        const auto photo = scanner->captureImageView()->image;
        ASSERT_TRUE(photo);
        EXPECT_GT(photo->pixelWidth, photo->pixelHeight);
        expectUprightCard(*photo);
        // What is sent is that photo.
        const auto sent = world.env->imageCodec->decode(viewframe::decodeBase64(scanner->imageFront()));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->rgba, photo->rgba);
        world.window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_photo_" + camera).empty());
    }
}

TEST(ScanScreenTest, StillBecomesTheFrontPhotoAsBase64PngTurnedAndCut) {
    ScanWorld world;
    const auto scanner = world.open();
    ASSERT_TRUE(world.deliverAndSettle(sensorFrame()));
    const auto previewBefore = scanner->glkView()->image;

    ASSERT_TRUE(scanner->cameraButton()->tap());
    EXPECT_TRUE(off(*scanner->cameraButton()));
    EXPECT_TRUE(on(*scanner->continueButton()));
    EXPECT_TRUE(on(*scanner->retryButton()));
    EXPECT_TRUE(scanner->actionCameraCaptureClicked());
    EXPECT_TRUE(scanner->isCapturing());
    // A second call while a capture is under way starts nothing.
    scanner->actionCameraCapture();
    EXPECT_TRUE(world.log->contains("##### confirmationViewBuild actionCameraCaptureClicked -> true"));

    world.camera->deliver(sensorFrame());
    ASSERT_TRUE(world.queue->runUntil([&] { return !scanner->isCapturing(); }));
    EXPECT_EQ(scanner->glkView()->image, previewBefore);  // no frame drawn during the still
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_TRUE(scanner->containerCapturedView()->hidden);
    EXPECT_FALSE(scanner->confirmationView()->hidden);
    EXPECT_EQ(scanner->view()->backgroundColor, ui::Color::white());
    EXPECT_EQ(scanner->captureImageView()->contentMode, ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(world.timers->activeTimers(), 0u);
    EXPECT_FALSE(scanner->borderDetectFrame());
    EXPECT_EQ(scanner->imageBack(), "");

    // The photo: the still's width, the preview view's aspect (336 x 207.2534 gives 444), the
    // red mark at its top right; what is stored is that photo as PNG.
    const auto photo = scanner->captureImageView()->image;
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixelWidth, 720);
    EXPECT_EQ(photo->pixelHeight, 444);
    EXPECT_TRUE(reddish(pixel(*photo, 700, 40)));
    EXPECT_FALSE(reddish(pixel(*photo, 20, 40)));
    const auto png = viewframe::decodeBase64(scanner->imageFront());
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto decoded = world.env->imageCodec->decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth, 720);
    EXPECT_EQ(decoded->rgba, photo->rgba);
    // The still's lines in their order; the photo shows by its outline only.
    const auto lines = world.log->lines();
    const auto at = [&](std::string_view line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("------enhancedImage=<Image: 720 x 1280 pixels>"),
              at("#### despues de isCapturing = false"));
    EXPECT_LT(at("#### despues de isCapturing = false"), at("#### despues de completionHandler"));
    EXPECT_LT(at("#### despues de completionHandler"), static_cast<std::ptrdiff_t>(lines.size()));
    for (const auto& line : world.log->lines())
        EXPECT_EQ(line.find(scanner->imageFront().substr(0, 24)), std::string::npos) << line;
}

TEST(ScanScreenTest, AFailedStillLetsTheUserTakeItAgain) {
    ScanWorld world;
    const auto scanner = world.open();
    ASSERT_TRUE(scanner->cameraButton()->tap());
    // The camera stops before a frame comes: the still completes with none.
    scanner->session()->stopRunning();
    ASSERT_TRUE(world.queue->runUntil([&] { return !scanner->isCapturing(); }));
    EXPECT_FALSE(scanner->actionCameraCaptureClicked());
    EXPECT_TRUE(on(*scanner->cameraButton()));
    EXPECT_FALSE(scanner->containerCapturedView()->hidden);
    EXPECT_EQ(scanner->imageFront(), "");

    // A still whose bytes do not decode: the same.
    struct BrokenCodec final : platform::ImageCodec {
        std::shared_ptr<platform::ImageCodec> real = platform::makePlatformImageCodec();
        std::optional<ui::Image> decodeWithin(std::string_view,
                                              const platform::ImageHeader&) const override {
            return std::nullopt;
        }
        std::string encodeJpeg(const ui::Image& i, double q) const override {
            return real->encodeJpeg(i, q);
        }
        std::string encodePng(const ui::Image&) const override { return {}; }
        ui::Image draw(const ui::Image& i, ui::Size s, double k) const override {
            return real->draw(i, s, k);
        }
    };
    world.env->imageCodec = std::make_shared<BrokenCodec>();
    scanner->session()->startRunning();
    ASSERT_TRUE(world.takePhoto());
    EXPECT_TRUE(on(*scanner->cameraButton()));
    EXPECT_FALSE(scanner->actionCameraCaptureClicked());
    EXPECT_TRUE(scanner->confirmationView()->hidden);
    EXPECT_TRUE(world.log->contains("IFEScanController: the still gave no photo; take it again"));
}

TEST(ScanScreenTest, ACameraThatGivesNoFrameOffersTheRetry) {
    ScanWorld world;
    const auto scanner = world.open();
    // A still waits on a camera that never gives a frame (busy in another program).
    ASSERT_TRUE(scanner->cameraButton()->tap());
    world.cameraTimers->advance(platform::deviceSettings().cameraFrameTimeout);
    world.queue->runUntilIdle();
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_FALSE(scanner->isCapturing());
    EXPECT_FALSE(scanner->actionCameraCaptureClicked());
    EXPECT_TRUE(scanner->containerCapturedView()->hidden);
    EXPECT_FALSE(scanner->confirmationView()->hidden);
    EXPECT_EQ(scanner->captureImageView()->image, nullptr);
    EXPECT_EQ(scanner->errorInfo()->text, "La cámara no responde. Intenta nuevamente.");
    EXPECT_TRUE(on(*scanner->retryButton()));
    EXPECT_TRUE(off(*scanner->continueButton()));
    world.window->layoutIfNeeded();
    EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_camera_failed").empty());

    // The retry starts the camera again, and the photo can be taken.
    ASSERT_TRUE(scanner->retryButton()->tap());
    EXPECT_TRUE(world.camera->isRunning());
    EXPECT_FALSE(scanner->containerCapturedView()->hidden);
    EXPECT_EQ(scanner->errorInfo()->text, "");
    ASSERT_TRUE(world.takePhoto());
    EXPECT_NE(scanner->imageFront(), "");
}

// A camera that does not open leaves no empty preview behind: the failure face says why, with
// the retry on; a camera whose video module is missing from the install says that.
TEST(ScanScreenTest, ACameraThatDoesNotOpenSaysWhyWithTheRetry) {
    const foundation::Failure moduleMissing(
        "CameraFailure", "Headless camera cannot be opened",
        foundation::Failure("ModuleNotLoaded", "Camera: no video capture: the module cannot be "
                                               "loaded: libsdktarvo-videoio.so: not found"));
    const struct {
        const char* name;
        std::optional<foundation::Failure> why;
        const char* line;
        const char* logged;
        const char* png;
    } cases[] = {
        {"the device says nothing", std::nullopt, "La cámara no responde. Intenta nuevamente.",
         "IFEScanController: CameraFailure: The camera cannot be opened",
         "ine_scan_camera_not_opened"},
        {"the video module is missing", moduleMissing,
         "La cámara no está disponible en esta instalación.",
         "(ModuleNotLoaded: Camera: no video capture: the module cannot be loaded: ",
         "ine_scan_no_video_module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanWorld world;
        world.camera->setOpens(false, c.why);
        const auto scanner = world.open();
        world.queue->runUntilIdle();
        EXPECT_FALSE(world.camera->isRunning());
        EXPECT_TRUE(scanner->containerCapturedView()->hidden);
        EXPECT_FALSE(scanner->confirmationView()->hidden);
        EXPECT_EQ(scanner->errorInfo()->text, c.line);
        EXPECT_TRUE(on(*scanner->retryButton()));
        EXPECT_TRUE(off(*scanner->continueButton()));
        EXPECT_TRUE(world.log->contains(c.logged)) << ::testing::PrintToString(world.log->lines());
        world.window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world.window, c.png).empty());

        // The retry asks the camera again, and says so again after the retry's own face.
        ASSERT_TRUE(scanner->retryButton()->tap());
        world.queue->runUntilIdle();
        EXPECT_FALSE(scanner->confirmationView()->hidden);
        EXPECT_EQ(scanner->errorInfo()->text, c.line);
        // Once the device opens, the capture goes on as usual.
        world.camera->setOpens(true);
        ASSERT_TRUE(scanner->retryButton()->tap());
        world.queue->runUntilIdle();
        EXPECT_TRUE(world.camera->isRunning());
        EXPECT_FALSE(scanner->containerCapturedView()->hidden);
        EXPECT_EQ(scanner->errorInfo()->text, "");
    }
}

// Run by ctest a second time with SDKTARVO_MODULE_DIR pointing where no module is: there the
// preview cannot be drawn, and the screen says that card detection is missing from the install
// instead of showing an empty preview. Skipped where the imaging module loads.
TEST(ScanScreenWithoutModules, TheScreenSaysCardDetectionIsNotAvailable) {
    ScanWorld world;
    const auto why = world.env->imageCodec->cannotDraw();
    if (!why) GTEST_SKIP() << "the imaging module loads here";
    EXPECT_EQ(why->typeName(), "ModuleNotLoaded");
    // The host's detector is absent, as its header says.
    EXPECT_FALSE(ProcessImage().highAccuracyRectangleDetector().has_value());

    const auto scanner = world.open();
    world.queue->runUntilIdle();
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_FALSE(scanner->confirmationView()->hidden);
    EXPECT_EQ(scanner->errorInfo()->text,
              "Esta instalación no tiene detección de credenciales.");
    EXPECT_TRUE(on(*scanner->retryButton()));
    EXPECT_TRUE(
        world.log->contains("IFEScanController: " + foundation::text::shownText("{}", *why)));
    world.window->layoutIfNeeded();
    EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_no_card_detection").empty());

    ASSERT_TRUE(scanner->retryButton()->tap());
    world.queue->runUntilIdle();
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_FALSE(scanner->confirmationView()->hidden);
}

TEST(ScanScreenTest, FrontRetryContinueBackRetryAndTheButtonsEachStepLeaves) {
    ScanWorld world;
    const auto scanner = world.open();
    ASSERT_TRUE(world.takePhoto());
    const std::string front = scanner->imageFront();
    ASSERT_FALSE(front.empty());

    // "Intentar nuevamente" on the front: its photo only.
    scanner->errorInfo()->text = "x";
    ASSERT_TRUE(scanner->retryButton()->tap());
    EXPECT_EQ(scanner->imageFront(), "");
    EXPECT_EQ(scanner->errorInfo()->text, "");
    EXPECT_TRUE(on(*scanner->cameraButton()));
    EXPECT_TRUE(off(*scanner->retryButton()));
    EXPECT_TRUE(on(*scanner->continueButton()));
    EXPECT_TRUE(world.camera->isRunning());
    EXPECT_FALSE(scanner->containerCapturedView()->hidden);
    EXPECT_EQ(scanner->view()->backgroundColor, scanner->bgColor());
    EXPECT_EQ(world.timers->activeTimers(), 0u);  // no timer after a retry

    ASSERT_TRUE(world.takePhoto());
    ASSERT_TRUE(scanner->continueButton()->tap());
    EXPECT_FALSE(scanner->paso1());
    EXPECT_EQ(scanner->titleInfo()->text, kBack);
    EXPECT_TRUE(off(*scanner->continueButton()));
    EXPECT_TRUE(on(*scanner->retryButton()));
    EXPECT_TRUE(on(*scanner->cameraButton()));
    EXPECT_TRUE(world.camera->isRunning());
    world.timers->advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(scanner->borderDetectFrame());
    world.timers->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(scanner->borderDetectFrame());
    EXPECT_EQ(world.timers->activeTimers(), 1u);

    // The back photo is stored as the back, never as the front; its retry empties it only.
    const std::string keptFront = scanner->imageFront();
    ASSERT_TRUE(world.takePhoto(sensorFrame({500, 300})));
    EXPECT_FALSE(scanner->imageBack().empty());
    EXPECT_EQ(scanner->imageFront(), keptFront);
    ASSERT_TRUE(scanner->retryButton()->tap());
    EXPECT_EQ(scanner->imageBack(), "");
    EXPECT_EQ(scanner->imageFront(), keptFront);

    // "Regresar": the camera stops, the button is off for good, the host hears it.
    std::vector<std::string> host;
    std::string subscription;
    bus::Bus::bus()
        .subscribe("ocrRegresar",
                   [&](const bus::RequestMessage& r) {
                       host.push_back(r.id() + " '" + r.headers().value_or("null") + "' " +
                                      r.parameters().value_or("null"));
                       return foundation::rx::Single<bus::ResponseMessage>::just(
                           bus::ResponseMessage(r.id(), ""));
                   })
        .subscribe([&](const bus::ResponseMessage& m) { subscription = m.id().value_or(""); });
    ASSERT_TRUE(scanner->returnLabel()->tap());
    EXPECT_EQ(host, std::vector<std::string>{"xxxx-2 '' true"});
    EXPECT_TRUE(off(*scanner->returnLabel()));
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_EQ(world.timers->activeTimers(), 0u);
    EXPECT_EQ(world.navigation->topViewController(), scanner);  // the host closes it
    EXPECT_TRUE(world.log->contains("Voy a consultar el perfil y a enviarlo a CANCEL_OCR!!"));
    bus::Bus::bus().unsubscribe(subscription);
}

TEST(ScanScreenTest, ResetToTheFrontClearsBothPhotosAndLeavesBackgroundAndTimerAlone) {
    ScanWorld world;
    const auto scanner = world.open();
    ASSERT_TRUE(world.takePhoto());
    scanner->continueButton()->tap();
    ASSERT_TRUE(world.takePhoto());
    scanner->setConfirmationButtonsEnabled(false);
    scanner->setErrorInfo("No se pudo reconocer la información de tu INE/IFE");
    scanner->reintentarButton();
    EXPECT_EQ(scanner->titleInfo()->text, kFront);
    EXPECT_EQ(scanner->errorInfo()->text, "");
    EXPECT_TRUE(scanner->paso1());
    EXPECT_EQ(scanner->imageFront(), "");
    EXPECT_EQ(scanner->imageBack(), "");
    EXPECT_TRUE(on(*scanner->retryButton()));
    EXPECT_TRUE(off(*scanner->continueButton()));
    EXPECT_TRUE(world.camera->isRunning());
    EXPECT_TRUE(scanner->confirmationView()->hidden);
    EXPECT_EQ(scanner->view()->backgroundColor, ui::Color::white());
    EXPECT_EQ(world.timers->activeTimers(), 0u);
}

TEST(ScanScreenTest, DestroyedWithAFrameAndAStillInFlightEndsCleanly) {
    for (const bool still : {false, true}) {
        ScanWorld world;
        std::weak_ptr<IFEScanController> watched;
        {
            auto scanner = world.open();
            watched = scanner;
            if (still) {
                scanner->cameraButton()->tap();
                world.camera->deliver(sensorFrame());
                world.queue->runOnce();  // the still's JPEG goes to the worker
            } else {
                world.camera->deliver(sensorFrame());
                world.queue->runOnce();  // the frame goes to the worker
            }
            world.navigation->popViewController(false);
            world.scanner.reset();
        }
        EXPECT_TRUE(watched.expired()) << still;  // the worker was joined with it
        world.queue->runUntilIdle();  // what the worker posted finds no screen
        EXPECT_FALSE(world.camera->isRunning());
        world.camera->deliver(sensorFrame());
        EXPECT_EQ(world.queue->runUntilIdle(), 0u);
    }
}

}  // namespace
}  // namespace tarvo::camera

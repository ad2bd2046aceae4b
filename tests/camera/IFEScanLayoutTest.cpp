// The scan screen's two faces on the two design phones: every constraint in the order it is
// made, the frames they give, the settings of each view, and PNGs of both faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ScanWorld.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/LayoutReading.hpp"
#include "platform/ui/TextFit.hpp"

namespace tarvo::camera {
namespace {

namespace ui = platform::ui;
using testing::ScanWorld;
using ui::testing::expectRect;
using ui::testing::find;
using ui::testing::frameInRoot;
using ui::testing::Row;

// Height of a card frame as a share of its width. Both faces use it, so the frames keep their
// shape on any screen: 346 wide gives 346 * 0.6279 = 217.2534 high.
constexpr double kCard = 0.6279;

// Lists each expected constraint as the constrained edge, the edge it is tied to and the constant
// between them. An empty second name means a fixed size, and offsets from a right or bottom edge
// are negative when they point inwards. W is the screen's width, while h and w are its height and
// width as multiples of 640 and 360. The card heights come from W and w alone: with W = 414 and w
// = 1.15, the preview container is (414 - 16.1) * 0.6279 = 249.84141 high.
std::vector<Row> expectedConstraints(double W, double h, double w) {
    // The rows stand in creation order, so a constraint added or moved in the screen needs its row
    // at the same place here. Some rows form chains: the preview container hangs from the bottom
    // of the instructions, so the height of that text moves the card, the camera button and the
    // return label. The retry and continue buttons are tied to root.bottom rather than to the safe
    // area, and their distance from it scales with w although their height scales with h.
    return {
        {"containerCapturedView.top", "root.safeArea.top", 0},
        {"containerCapturedView.bottom", "root.safeArea.bottom", 0},
        {"containerCapturedView.leading", "root.leading", 0},
        {"containerCapturedView.trailing", "root.trailing", 0},
        {"captureHeaderView.top", "root.safeArea.top", 0},
        {"captureHeaderView.leading", "root.leading", 0},
        {"captureHeaderView.trailing", "root.trailing", 0},
        {"captureHeaderView.bottom", "root.safeArea.top", 203 * h},
        {"titleInfo.top", "captureHeaderView.top", 80 * h},
        {"titleInfo.left", "captureHeaderView.left", 20 * w},
        {"titleInfo.right", "captureHeaderView.right", -20 * w},
        {"captureInstructionsInfo.top", "titleInfo.bottom", 20 * h},
        {"captureInstructionsInfo.left", "captureHeaderView.left", 20 * w},
        {"captureInstructionsInfo.right", "captureHeaderView.right", -20 * w},
        {"containerPreviewView.top", "captureInstructionsInfo.bottom", 40 * h},
        {"containerPreviewView.left", "root.left", 7 * w},
        {"containerPreviewView.right", "root.right", -7 * w},
        {"containerPreviewView.height", "", (W - 14 * w) * kCard},
        {"previewView.top", "containerPreviewView.top", 5 * h},
        {"previewView.left", "containerPreviewView.left", 5 * w},
        {"previewView.right", "containerPreviewView.right", -5 * w},
        {"previewView.bottom", "containerPreviewView.bottom", -5 * h},
        {"actionView.top", "containerPreviewView.bottom", 0},
        {"actionView.leading", "root.leading", 0},
        {"actionView.bottom", "root.safeArea.bottom", 0},
        {"actionView.trailing", "root.trailing", 0},
        {"cameraButton.top", "actionView.top", 55 * h},
        {"cameraButton.left", "root.left", 70 * w},
        {"cameraButton.right", "root.right", -70 * w},
        {"cameraButton.height", "", 45 * h},
        {"returnLabel.top", "cameraButton.bottom", 40 * h},
        {"returnLabel.left", "root.left", 150 * w},
        {"returnLabel.right", "root.right", -150 * w},
        // The confirmation face.
        {"confirmationView.top", "root.safeArea.top", 0},
        {"confirmationView.leading", "root.leading", 0},
        {"confirmationView.trailing", "root.trailing", 0},
        {"confirmationView.bottom", "root.safeArea.bottom", 0},
        {"containerErrorView.top", "root.safeArea.top", 0},
        {"containerErrorView.leading", "root.leading", 0},
        {"containerErrorView.trailing", "root.trailing", 0},
        {"errorInfo.top", "containerErrorView.top", 80 * h},
        {"errorInfo.left", "containerErrorView.left", 20 * w},
        {"errorInfo.right", "containerErrorView.right", -20 * w},
        {"logoImageView.top", "confirmationView.top", 30 * h},
        {"logoImageView.left", "root.left", 95 * w},
        {"logoImageView.right", "root.right", -95 * w},
        {"logoImageView.height", "", (W - 190 * w) * 0.2},
        {"resultImageView.top", "logoImageView.bottom", 80 * h},
        {"resultImageView.left", "root.left", 35 * w},
        {"resultImageView.right", "root.right", -35 * w},
        {"resultImageView.height", "", (W - 70 * w) * kCard},
        {"captureImageView.top", "resultImageView.top", 5 * h},
        {"captureImageView.left", "resultImageView.left", 5 * w},
        {"captureImageView.right", "resultImageView.right", -5 * w},
        {"captureImageView.bottom", "resultImageView.bottom", -5 * h},
        {"importantInfo.centerY", "resultImageView.bottom", 66 * h},
        {"importantInfo.left", "confirmationView.left", 129 * w},
        {"importantInfo.right", "confirmationView.right", -129 * w},
        {"leftInfoIcon.centerY", "resultImageView.bottom", 66 * h},
        {"leftInfoIcon.left", "root.left", 93 * w},
        {"leftInfoIcon.right", "importantInfo.left", -14 * w},
        {"leftInfoIcon.height", "", 16 * h},
        {"rightInfoIcon.centerY", "resultImageView.bottom", 66 * h},
        {"rightInfoIcon.left", "importantInfo.right", 14 * w},
        {"rightInfoIcon.right", "root.right", -93 * w},
        {"rightInfoIcon.height", "", 16 * h},
        {"hintInfo.top", "importantInfo.bottom", 21 * h},
        {"hintInfo.left", "confirmationView.left", 60 * w},
        {"hintInfo.right", "confirmationView.right", -60 * w},
        {"actionConfirmationView.top", "hintInfo.bottom", 5 * h},
        {"actionConfirmationView.leading", "root.leading", 0},
        {"actionConfirmationView.bottom", "root.safeArea.bottom", 0},
        {"actionConfirmationView.trailing", "root.trailing", 0},
        {"retryButton.bottom", "root.bottom", -85 * w},
        {"retryButton.left", "root.left", 19 * w},
        {"retryButton.right", "root.right", -184 * w},
        {"retryButton.height", "", 40 * h},
        {"continueButton.bottom", "root.bottom", -85 * w},
        {"continueButton.left", "retryButton.right", 10 * w},
        {"continueButton.right", "root.right", -19 * w},
        {"continueButton.height", "", 40 * h},
    };
}

// One screen to run the layout test on. The name becomes part of the test's name, so it must be
// unique and hold only characters GoogleTest accepts there, such as letters and digits.
struct Phone {
    std::string name;
    ui::ScreenMetrics metrics;
};

class ScanLayout : public ::testing::TestWithParam<Phone> {};

// Runs once for each phone and computes the expected frames from its size and insets. Where a
// position depends on the height of a text, the frame is read first and its neighbours are
// measured from it.
TEST_P(ScanLayout, ConstraintsInOrderAndTheFramesTheyGive) {
    const ui::ScreenMetrics& phone = GetParam().metrics;
    ScanWorld world(phone);
    const auto scanner = world.open();
    const auto& root = *scanner->view();
    const double W = phone.size.width, H = phone.size.height;
    const double top = phone.safeAreaInsets.top, bottom = phone.safeAreaInsets.bottom;
    // Both factors are 1 on the 360x640 phone, so a mix-up of h and w cannot show there. On
    // 414x896 they differ, with h = 1.4 and w = 1.15, and such a mix-up gives a wrong frame.
    const double h = H / 640.0, w = W / 360.0;
    EXPECT_DOUBLE_EQ(scanner->heightViewFactor(), h);
    EXPECT_DOUBLE_EQ(scanner->widthViewFactor(), w);
    EXPECT_EQ(scanner->widthView(), W);
    EXPECT_EQ(scanner->heightView(), H);

    ui::testing::expectRows(ui::testing::constraintsOf(root), expectedConstraints(W, h, w));

    // Capture face.
    expectRect(scanner->containerCapturedView()->frame, {{0, top}, {W, H - top - bottom}},
               "containerCapturedView");
    // Top and bottom are both tied to the top of the safe area, so the constant of the bottom
    // constraint is the header's height.
    expectRect(frameInRoot(*find(root, "captureHeaderView")), {{0, top}, {W, 203 * h}}, "header");
    // No constraint sets the title's height, which comes from its text and font, so just its top,
    // left edge and width are predicted.
    const auto title = frameInRoot(*scanner->titleInfo());
    EXPECT_NEAR(title.minY(), top + 80 * h, 1e-9);
    EXPECT_NEAR(title.minX(), 20 * w, 1e-9);
    EXPECT_NEAR(title.width(), W - 40 * w, 1e-9);
    // The card's top follows the two labels above it and is not predicted. Its size is, and the
    // views below are checked against the card's real bottom edge.
    const auto card = frameInRoot(*scanner->containerPreviewView());
    EXPECT_NEAR(card.width(), W - 14 * w, 1e-9);
    EXPECT_NEAR(card.height(), (W - 14 * w) * kCard, 1e-9);
    // The inset is 5 * w at the sides and 5 * h above and below, so the size shrinks by twice that
    // in each direction.
    expectRect(frameInRoot(*scanner->previewView()),
               {{card.minX() + 5 * w, card.minY() + 5 * h},
                {card.width() - 10 * w, card.height() - 10 * h}},
               "previewView");
    const auto camera = frameInRoot(*scanner->cameraButton());
    expectRect(camera, {{70 * w, card.maxY() + 55 * h}, {W - 140 * w, 45 * h}}, "cameraButton");
    const auto back = frameInRoot(*scanner->returnLabel());
    EXPECT_NEAR(back.minY(), camera.maxY() + 40 * h, 1e-9);
    EXPECT_NEAR(back.width(), W - 300 * w, 1e-9);
    // The action area has no height of its own: it takes what is left between the card and the
    // bottom of the safe area.
    expectRect(frameInRoot(*scanner->actionView()),
               {{0, card.maxY()}, {W, H - bottom - card.maxY()}}, "actionView");
    // The radius follows the height factor like the button's own height of 45 * h, and stays just
    // under half of it. The font sizes below follow the width factor.
    EXPECT_NEAR(scanner->cameraButton()->layer.cornerRadius, 21.4 * h, 1e-12);
    EXPECT_NEAR(scanner->cameraButton()->titleFont.pointSize, 15.2 * w, 1e-12);
    EXPECT_NEAR(scanner->returnLabel()->titleFont.pointSize, 13 * w, 1e-12);
    // The preview view fills the capture view at index 0, under everything.
    EXPECT_EQ(scanner->glkView()->frame, scanner->containerCapturedView()->bounds());

    // Confirmation face.
    const auto logo = frameInRoot(*find(root, "logoImageView"));
    // The confirmation face starts at the safe area, so the logo lies 30 * h below the top inset.
    // Its height is a fifth of its width.
    expectRect(logo, {{95 * w, top + 30 * h}, {W - 190 * w, (W - 190 * w) * 0.2}}, "logo");
    const auto frame = frameInRoot(*scanner->resultImageView());
    // No text lies between the top of the screen and this frame, so its position can be predicted
    // in full, unlike that of the capture card.
    expectRect(frame, {{35 * w, logo.maxY() + 80 * h}, {W - 70 * w, (W - 70 * w) * kCard}},
               "resultImageView");
    expectRect(frameInRoot(*scanner->captureImageView()),
               {{frame.minX() + 5 * w, frame.minY() + 5 * h},
                {frame.width() - 10 * w, frame.height() - 10 * h}},
               "captureImageView");
    const auto important = frameInRoot(*find(root, "importantInfo"));
    // This label is tied by its centre, so half its height is added before comparing and the check
    // holds for any text height.
    EXPECT_NEAR(important.minY() + important.height() / 2, frame.maxY() + 66 * h, 1e-9);
    EXPECT_NEAR(important.width(), W - 258 * w, 1e-9);
    const auto leftIcon = frameInRoot(*find(root, "leftInfoIcon"));
    // The icon has no width constraint. It fills the space from 93 * w to 14 * w before the label,
    // which starts at 129 * w, and that leaves 22 * w.
    EXPECT_NEAR(leftIcon.width(), important.minX() - 14 * w - 93 * w, 1e-9);
    EXPECT_NEAR(leftIcon.height(), 16 * h, 1e-9);
    EXPECT_NEAR(frameInRoot(*find(root, "hintInfo")).width(), W - 120 * w, 1e-9);
    const auto retry = frameInRoot(*scanner->retryButton());
    const auto go = frameInRoot(*scanner->continueButton());
    // Measured from the bottom of the screen, not of the safe area. The margins of 19 * w and 184
    // * w add up to the 203 * w taken off the width.
    expectRect(retry, {{19 * w, H - 85 * w - 40 * h}, {W - 203 * w, 40 * h}}, "retryButton");
    // The button starts 10 * w after the retry button ends and stops 19 * w before the screen's
    // edge, so a change to the retry button's right margin resizes this one too.
    expectRect(go, {{retry.maxX() + 10 * w, H - 85 * w - 40 * h},
                    {W - 19 * w - retry.maxX() - 10 * w, 40 * h}},
               "continueButton");
    EXPECT_NEAR(scanner->retryButton()->titleFont.pointSize, 14 * w, 1e-12);
    EXPECT_NEAR(scanner->continueButton()->titleFont.pointSize, 16 * w, 1e-12);
    EXPECT_FALSE(world.log->contains("Layout:"));
}

// The last argument names each run after its phone instead of its index, so a failure shows which
// screen it came from.
INSTANTIATE_TEST_SUITE_P(Phones, ScanLayout,
                         ::testing::Values(Phone{"design360x640", testing::designPhone()},
                                           Phone{"tall414x896", testing::tallPhone()}),
                         [](const auto& info) { return info.param.name; });

// Gives the results as plain numbers, not computed from h and w, so a wrong factor or ratio in the
// formulas above cannot agree with itself here.
TEST(ScanLayoutFigures, TheDesignPhonesNumbers) {
    {
        ScanWorld world;
        const auto s = world.open();
        const auto& root = *s->view();
        const auto card = frameInRoot(*s->containerPreviewView());
        EXPECT_NEAR(card.width(), 346, 1e-9);
        // The width is 360 - 2 * 7 = 346 and the height 346 * 0.6279. The preview inside loses 5
        // at the top and 5 at the bottom, which gives 207.2534.
        EXPECT_NEAR(card.height(), 217.2534, 1e-9);
        EXPECT_NEAR(frameInRoot(*s->previewView()).height(), 207.2534, 1e-9);
        EXPECT_EQ(frameInRoot(*s->cameraButton()).size, (ui::Size{220, 45}));
        EXPECT_EQ(frameInRoot(*s->returnLabel()).width(), 60);
        EXPECT_EQ(frameInRoot(*find(root, "logoImageView")).size, (ui::Size{170, 34}));
        const auto frame = frameInRoot(*s->resultImageView());
        // The 20 taken off is the top safe area inset. What remains is the 30 above the logo, its
        // height of 34 and the gap of 80, together 144.
        EXPECT_NEAR(frame.minY() - 20, 144, 1e-9);
        // The side margins of 35 leave 290, and 290 * 0.6279 = 182.091.
        EXPECT_NEAR(frame.height(), 182.091, 1e-9);
        EXPECT_NEAR(frameInRoot(*s->errorInfo()).minY() - 20, 80, 1e-9);
        EXPECT_EQ(frameInRoot(*find(root, "leftInfoIcon")).size, (ui::Size{22, 16}));
        const auto retry = frameInRoot(*s->retryButton());
        EXPECT_EQ(retry.minX(), 19);
        // The right edge is 360 - 184 = 176. The continue button starts 10 further on, at 186, and
        // ends at 360 - 19 = 341.
        EXPECT_EQ(retry.maxX(), 176);
        EXPECT_EQ(frameInRoot(*s->continueButton()).minX(), 186);
        EXPECT_EQ(frameInRoot(*s->continueButton()).maxX(), 341);
        EXPECT_EQ(retry.maxY(), 640 - 85);
    }
    {
        ScanWorld world(testing::tallPhone());
        const auto s = world.open();
        // Here w is 1.15, so the margins take 14 * 1.15 = 16.1 from 414.
        EXPECT_NEAR(frameInRoot(*s->containerPreviewView()).width(), 397.9, 1e-9);
        EXPECT_NEAR(frameInRoot(*s->containerPreviewView()).height(), 249.84141, 1e-9);
        // Heights use h = 1.4: 203 * 1.4 = 284.2 here, and 45 * 1.4 = 63 for the camera button
        // below.
        EXPECT_NEAR(frameInRoot(*find(*s->view(), "captureHeaderView")).height(), 284.2, 1e-9);
        EXPECT_NEAR(s->cameraButton()->frame.height(), 63, 1e-9);
        EXPECT_NEAR(s->cameraButton()->layer.cornerRadius, 29.96, 1e-9);
        // Font sizes use w: 15.2 * 1.15 = 17.48.
        EXPECT_NEAR(s->cameraButton()->titleFont.pointSize, 17.48, 1e-9);
        EXPECT_NEAR(s->returnLabel()->titleFont.pointSize, 14.95, 1e-9);
        // The distance to the bottom edge scales with w, 85 * 1.15 = 97.75, while the button's
        // height scales with h, 40 * 1.4 = 56.
        EXPECT_NEAR(896 - frameInRoot(*s->retryButton()).maxY(), 97.75, 1e-9);
        EXPECT_NEAR(s->retryButton()->frame.height(), 56, 1e-9);
        EXPECT_NEAR(s->continueButton()->titleFont.pointSize, 18.4, 1e-9);
    }
}

// Checks the settings a frame cannot show: texts, fonts, colours, button actions and the switch to
// constraint layout, as they are right after the screen opens.
TEST(ScanLayoutSettings, ViewsTextsColoursAndActions) {
    ScanWorld world;
    const auto s = world.open();
    const auto& root = *s->view();
    // Colour components run from 0 to 1, so the 8-bit values 177 and 54 are divided by 255.
    const ui::Color amber{1.0, 177 / 255.0, 54 / 255.0, 1.0};
    EXPECT_EQ(root.backgroundColor, s->bgColor());
    EXPECT_EQ(s->titleInfo()->text, "Captura de los datos de la parte frontal de tu INE");
    EXPECT_TRUE(s->titleInfo()->font.bold);
    EXPECT_TRUE(s->titleInfo()->adjustsFontSizeToFitWidth);
    const auto instructions = find<ui::Label>(root, "captureInstructionsInfo");
    EXPECT_EQ(instructions->text,
              "Ubica tu identificación dentro del marco\npara poder tomar la fotografía, recuerda "
              "usar\nun fondo liso.");
    // Expressed through the title's font, so the two sizes have to change together and stay 4
    // points apart.
    EXPECT_EQ(instructions->font, ui::Font::system(s->titleInfo()->font.pointSize - 4));
    // Matches the two line breaks in the text; with a lower limit the last line would be cut off.
    EXPECT_EQ(instructions->numberOfLines, 3);
    EXPECT_EQ(find(root, "captureHeaderView")->backgroundColor, s->bgColorTransparent());
    EXPECT_EQ(s->actionView()->backgroundColor, s->bgColorTransparent());
    EXPECT_EQ(s->containerPreviewView()->layer.borderColor, amber);
    EXPECT_EQ(s->containerPreviewView()->layer.borderWidth, 3.0);
    EXPECT_EQ(s->resultImageView()->layer.borderColor, amber);
    EXPECT_EQ(find<ui::Label>(root, "importantInfo")->textColor, amber);
    EXPECT_EQ(find<ui::Label>(root, "importantInfo")->font,
              ui::Font::boldSystem(s->titleInfo()->font.pointSize));
    EXPECT_EQ(find<ui::Label>(root, "hintInfo")->text,
              "Asegúrate de que los datos de tu INE pueden\n leerse de forma clara en la fotografía.");
    // Both faces exist from the start. The confirmation face stays hidden until there is a photo
    // or an attempt to take one has failed.
    EXPECT_TRUE(s->confirmationView()->hidden);
    EXPECT_EQ(s->actionConfirmationView()->tag, 3);
    EXPECT_EQ(find<ui::ImageView>(root, "leftInfoIcon")->image,
              find<ui::ImageView>(root, "rightInfoIcon")->image);
    EXPECT_TRUE(find<ui::ImageView>(root, "logoImageView")->image);

    // Selectors are compared as text, including the colon at the end, so renaming an action in the
    // screen means changing its row here.
    const struct {
        std::shared_ptr<ui::Button> button;
        const char* title;
        const char* selector;
    } buttons[] = {{s->cameraButton(), "Tomar fotografía", "actionCameraCapture:"},
                   {s->returnLabel(), "Regresar", "actionFillManually:"},
                   {s->retryButton(), "Intentar nuevamente", "actionRetry:"},
                   {s->continueButton(), "Continuar", "actionContinue:"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->title, b.title);
        // Must stop the test when it fails, because the next lines read the first target. Exactly
        // one target also means that a tap does not run an action twice.
        ASSERT_EQ(b.button->targets().size(), 1u) << b.title;
        EXPECT_EQ(b.button->targets()[0].selector, b.selector);
        EXPECT_EQ(b.button->targets()[0].event, ui::ControlEvent::TouchUpInside);
        EXPECT_TRUE(b.button->enabled);
        // As in UIKit, an exclusive touch keeps other views in the window from receiving touches
        // at the same time, so two of these buttons cannot be pressed together.
        EXPECT_TRUE(b.button->exclusiveTouch);
        EXPECT_FALSE(b.button->multipleTouchEnabled);
    }
    // Every view but the root and the preview is placed by constraints.
    std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
        for (const auto& child : view.subviews()) {
            // The preview is placed by its frame, so it is left out along with anything inside it.
            if (child == s->glkView()) continue;
            // As in UIKit, a view that leaves this on gets constraints made from its frame, and
            // those would compete with the ones the screen sets.
            EXPECT_FALSE(child->translatesAutoresizingMaskIntoConstraints) << child->name;
            walk(*child);
        }
    };
    walk(root);
}

// The screen's sizes were made for a phone's system font: laid out at the sizes the screen
// sets, every title and label of both faces stays inside its control, on narrow and wide
// phones ("Intentar nuevamente" ran from one edge of its button to the other).
TEST(ScanLayoutFit, EveryTextStaysInsideItsControl) {
    // The texts do not shrink in step with the screen in every case, so the fit is checked on
    // several widths and not just on the 360-point design.
    for (const auto& phone : {testing::designPhone(), ui::testing::classicPhone(),
                              testing::tallPhone()}) {
        const std::string size = ui::testing::sizeName(phone);
        SCOPED_TRACE(size);
        ScanWorld world(phone);
        const auto s = world.open();
        // Measures again at each call, because the visible face changes in between. It returns the
        // offending texts, so a failed comparison with the empty list prints which ones do not
        // fit.
        const auto outside = [&] {
            return ui::testing::textsOutsideTheirControls(*world.window, *s->view());
        };
        EXPECT_EQ(outside(), std::vector<std::string>{}) << "capture face";
        ASSERT_TRUE(world.takePhoto());
        // Gives the error label a long text, since it would otherwise have little to measure.
        s->setErrorInfo("No se pudo reconocer la información de tu INE/IFE");
        // Stops here if the photo did not bring up the confirmation face, as the check below would
        // then say nothing about it.
        ASSERT_FALSE(s->confirmationView()->hidden);
        EXPECT_EQ(outside(), std::vector<std::string>{}) << "confirmation face";
        EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_confirmation_" + size).empty());
    }
}

// Writes a PNG of each state for a person to look at and checks the waiting dialog on the way. The
// states follow the screen's own order: a live frame, a taken photo, then the dialog over it.
TEST(ScanLayoutPictures, BothFacesAndTheWaitingDialog) {
    for (const auto& phone : {testing::designPhone(), testing::tallPhone()}) {
        ScanWorld world(phone);
        const auto s = world.open();
        // The size goes into the file names, such as ine_scan_capture_414x896, so the two phones
        // do not overwrite each other's pictures.
        const std::string size = std::to_string(static_cast<int>(phone.size.width)) + "x" +
                                 std::to_string(static_cast<int>(phone.size.height));
        ASSERT_TRUE(world.deliverAndSettle(testing::cardBeforeAPhone()));
        // Settles any pending layout first, so the picture shows the current frames.
        world.window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_capture_" + size).empty());

        ASSERT_TRUE(world.takePhoto(testing::cardBeforeAPhone()));
        s->setErrorInfo("No se pudo reconocer la información de tu INE/IFE");
        world.window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_photo_" + size).empty());

        s->startLoader();
        // The cast gives null if nothing, or something other than an alert, is presented, and the
        // assertion then stops the test before the alert is used.
        const auto loader = std::dynamic_pointer_cast<ui::AlertController>(world.presented());
        ASSERT_TRUE(loader);
        EXPECT_EQ(loader->title(), "");
        EXPECT_EQ(loader->message(), "Por favor espere...");
        // The spinner is searched for by name and type inside the alert's own view, where
        // startLoader() puts it.
        const auto spinner =
            find<ui::ActivityIndicatorView>(*loader->view(), "loadingIndicator");
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isAnimating());
        EXPECT_EQ(spinner->frame, (ui::Rect{{10, 5}, {50, 50}}));
        EXPECT_EQ(spinner->activityIndicatorViewStyle, ui::ActivityIndicatorViewStyle::Gray);
        world.window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world.window, "ine_scan_waiting_" + size).empty());
        // Takes down the alert and nothing else, which the empty `presented()` confirms before the
        // second call is tried.
        s->endLoader();
        EXPECT_EQ(world.presented(), nullptr);
        s->endLoader();  // nothing left to dismiss: the screen stays
        EXPECT_EQ(world.navigation->topViewController(), s);
    }
}

// A switched-off "Continuar" shows its title dimmed, as read back from the PNG a person looks
// at: off on the face of a camera that gave no frame, on once a photo is taken.
TEST(ScanLayoutPictures, ASwitchedOffContinuarShowsItsTitleDimmed) {
    // Follows one screen through both states, so the two brightness readings come from the same
    // button at the same place.
    ScanWorld world;
    const auto s = world.open();
    // The brightest of the white title's pixels inside Continuar, in the PNG `name`.
    const auto brightestTitle = [&](const std::string& name) {
        world.window->layoutIfNeeded();
        std::ifstream file(ui::testing::writePng(*world.window, name), std::ios::binary);
        const auto png = world.env->imageCodec->decode(
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        // The -1 for a picture that cannot be decoded lies below both lower limits used later, so
        // such a failure cannot pass as a dimmed title.
        if (!png) return -1;
        // The PNG may have more pixels than the window has points, so the button's frame has to be
        // scaled before it is used to pick pixels.
        const double scale = png->pixelWidth / world.window->bounds().width();
        const ui::Rect frame = s->continueButton()->frameInWindow();
        int brightest = 0;
        // Leaves out 4 points above and below and 20 at each side, so the button's border and
        // rounded corners do not count as title.
        for (int y = int((frame.minY() + 4) * scale); y < int((frame.maxY() - 4) * scale); ++y) {
            for (int x = int((frame.minX() + 20) * scale); x < int((frame.maxX() - 20) * scale); ++x) {
                // Pixels lie row by row with four bytes each. The cast makes the index a size_t
                // before multiplying, so it is not limited to the range of int.
                const auto* p = &png->rgba[(static_cast<std::size_t>(y) * png->pixelWidth + x) * 4];
                // Takes the weakest of red, green and blue, so only a pixel near white scores
                // high. The amber of this screen, 255, 177, 54, would score just 54, while white
                // scores 255.
                brightest = std::max(brightest, int(std::min({p[0], p[1], p[2]})));
            }
        }
        return brightest;
    };

    ASSERT_TRUE(s->cameraButton()->tap());
    // No frame was delivered after the tap, so moving the clock on by the full timeout makes the
    // camera give up. The queue is then run so that the screen's reaction is finished before the
    // button is read.
    world.cameraTimers->advance(platform::deviceSettings().cameraFrameTimeout);
    world.queue->runUntilIdle();
    // Without this the brightness below could be that of an enabled button, and the test would
    // measure the wrong state.
    ASSERT_FALSE(s->continueButton()->enabled);
    const int off = brightestTitle("ine_scan_continue_off");
    EXPECT_GT(off, 50);   // still there to read
    EXPECT_LT(off, 120);  // but dimmed

    // Goes back to the capture face, from which a photo with a real frame can be taken.
    ASSERT_TRUE(s->retryButton()->tap());
    ASSERT_TRUE(world.takePhoto(testing::cardBeforeAPhone()));
    ASSERT_TRUE(s->continueButton()->enabled);
    // An enabled title is close to full white. The wide gap between this limit and the 120 above
    // keeps small differences in text smoothing from deciding the result.
    EXPECT_GT(brightestTitle("ine_scan_continue_on"), 230);
}

}  // namespace
}  // namespace tarvo::camera

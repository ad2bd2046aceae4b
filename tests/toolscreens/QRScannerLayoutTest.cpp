// The scanner's view tree on the phones the design is checked on: the 48 constraints in order,
// the frames they give, the settings of each view, and the manual mode's extra constraints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ScannerWorld.hpp"
#include "platform/ui/LayoutReading.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/TextFit.hpp"

namespace tarvo::toolscreens {
namespace {

namespace ui = platform::ui;
using testing::NoImagesCodec;
using testing::ScannerWorld;
using ui::testing::constraintsOf;
using ui::testing::expectRect;
using ui::testing::find;
using ui::testing::Row;

// Each row is an item, what it is tied to and a constant; a fixed size has no second item. The
// test compares by index, so a constraint added to the screen needs its row at the same position
// here. Values multiplied by hf or wf grow with the screen, the plain ones (the 44 bar, the 40 and
// 33 buttons) do not: on a 375 x 812 screen hf is about 1.217, so the strip's 80 becomes about
// 97.4 while the bar stays 44.
std::vector<Row> expectedConstraints(double hf, double wf) {
    return {
        {"container.top", "root.top", 0},
        {"container.bottom", "root.bottom", 0},
        {"container.leading", "root.leading", 0},
        {"container.trailing", "root.trailing", 0},
        {"safeTopBar.top", "root.top", 0},
        {"safeTopBar.leading", "root.leading", 0},
        {"safeTopBar.trailing", "root.trailing", 0},
        {"safeTopBar.bottom", "topBar.top", 0},
        {"topBar.top", "root.safeArea.top", 0},
        {"topBar.leading", "root.leading", 0},
        {"topBar.trailing", "root.trailing", 0},
        {"topBar.height", "", 44},
        {"backButton.height", "", 40},
        {"backButton.width", "", 40},
        {"closeButton.height", "", 33},
        {"closeButton.width", "", 33},
        {"stackView.top", "topBar.top", 0},
        {"stackView.bottom", "topBar.bottom", 0},
        {"stackView.leading", "topBar.leading", 8},
        {"stackView.trailing", "topBar.trailing", -13},
        {"scanButtonView.top", "container.top", 49 * hf},
        {"scanButtonView.leading", "container.leading", 0},
        {"scanButtonView.trailing", "container.trailing", 0},
        {"scanButtonView.height", "", 80 * hf},
        {"scanButton.top", "scanButtonView.top", 0},
        {"scanButton.centerX", "scanButtonView.centerX", 0},
        {"scanButton.width", "", 44},
        {"scanButton.height", "", 38},
        {"scannerView.top", "topBar.bottom", 0},
        {"scannerView.bottom", "container.bottom", 0},
        {"scannerView.leading", "container.leading", 0},
        {"scannerView.trailing", "container.trailing", 0},
        {"previewView.top", "topBar.bottom", 0},
        {"previewView.bottom", "container.bottom", 0},
        {"previewView.leading", "container.leading", 0},
        {"previewView.trailing", "container.trailing", 0},
        {"manualView.top", "scannerView.bottom", 49 * hf},
        {"manualView.leading", "container.leading", 0},
        {"manualView.trailing", "container.trailing", 0},
        {"manualView.height", "", 69 * hf},
        {"manualButtonView.top", "manualView.bottom", 20 * hf},
        {"manualButtonView.leading", "container.leading", 0},
        {"manualButtonView.trailing", "container.trailing", 0},
        {"manualButtonView.bottom", "container.bottom", 0},
        {"continueButton.top", "manualButtonView.top", 0},
        {"continueButton.leading", "manualButtonView.leading", 16 * wf},
        {"continueButton.trailing", "manualButtonView.trailing", -16 * wf},
        {"continueButton.height", "", 49.9 * hf},
    };
}

// Frames in the root's coordinates (the container fills the root).
struct Phone {
    // Becomes the last part of the test's name through the generator given to the instantiation,
    // so it must be unique and made of letters, digits or underscores.
    std::string name;
    ui::ScreenMetrics metrics;
};

class ScannerLayout : public ::testing::TestWithParam<Phone> {};

// Compares the constraints first and the solved frames after them, so a wrong constant shows up as
// a numbered row and not only as a shifted view. It runs once for each phone in the instantiation
// below.
TEST_P(ScannerLayout, FortyEightConstraintsInOrderGiveTheFramesOfTheScaleFactors) {
    const ui::ScreenMetrics& phone = GetParam().metrics;
    ScannerWorld world(phone);
    world.camera.reset();
    // Has to be set before open(), which builds the screen from this environment.
    world.env->videoCamera = nullptr;  // layout only
    const auto scanner = world.open();
    const auto& root = *scanner->view();
    const double w = phone.size.width, h = phone.size.height;
    const double top = phone.safeAreaInsets.top;
    // The factors compare the screen with a 375 x 667 one, on which both are 1 and each constant
    // below stands as written.
    const double hf = h / 667.0, wf = w / 375.0;
    EXPECT_DOUBLE_EQ(scanner->heightViewFactor(), hf);
    EXPECT_DOUBLE_EQ(scanner->widthViewFactor(), wf);

    const auto rows = constraintsOf(root);
    const auto expected = expectedConstraints(hf, wf);
    // An ASSERT, because the loop indexes both lists with the same i and would run past the
    // shorter one if the sizes differed.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "#" << i + 1;
    // The accessor must hand out the constraint of row 37, the one that manual mode later
    // replaces.
    EXPECT_EQ(scanner->manualViewTopConstraint()->constant(), 49 * hf);
    EXPECT_TRUE(scanner->manualViewTopConstraint()->isActive());

    const auto container = find(root, "container");
    expectRect(container->frame, {{0, 0}, {w, h}}, "container");
    expectRect(scanner->safeTopBar()->frame, {{0, 0}, {w, top}}, "safeTopBar");
    expectRect(scanner->topBar()->frame, {{0, top}, {w, 44}}, "topBar");
    // The width is the bar's less the 8 leading and 13 trailing points: 375 gives 354. The origin
    // is relative to the bar, which is why y is 0 and not the safe area's top.
    expectRect(scanner->stackView()->frame, {{8, 0}, {w - 21, 44}}, "stackView in topBar");
    EXPECT_EQ(find(root, "backButton")->frame.size, (ui::Size{40, 40}));
    EXPECT_EQ(find(root, "closeButton")->frame.size, (ui::Size{33, 33}));
    expectRect(scanner->scanButtonView()->frame, {{0, 49 * hf}, {w, 80 * hf}}, "scan strip");
    // The scanner takes what is left under the bar. With a height of 812 and a top inset of 44
    // that is 812 - 44 - 44 = 724.
    expectRect(scanner->scannerView()->frame, {{0, top + 44}, {w, h - top - 44}}, "scanner");
    expectRect(scanner->previewView()->frame, scanner->scannerView()->frame, "preview");
    // The panel hangs from the scanner's bottom edge, which is the container's, so while scanning
    // it lies wholly below the screen although it is not hidden. It ends at h + (49 + 69) hf; the
    // strip's gap of 20 hf then gives the 138 hf used next.
    expectRect(scanner->manualView()->frame, {{0, h + 49 * hf}, {w, 69 * hf}}, "manual panel");
    // The hidden strip: top 138 hf below its bottom, which is the container's.
    expectRect(scanner->manualButtonView()->frame, {{0, h + 138 * hf}, {w, -138 * hf}},
               "manual strip");
    const auto continueButton = find<ui::Button>(root, "continueButton");
    // The button has its own height constraint and is tied only to the strip's top and sides, so
    // the strip's negative height does not reach it. On a width of 375 it spans 375 - 32 = 343.
    expectRect(continueButton->frame, {{16 * wf, 0}, {w - 32 * wf, 49.9 * hf}}, "continue");
    EXPECT_DOUBLE_EQ(continueButton->titleFont.pointSize, 16 * wf);
    EXPECT_TRUE(continueButton->titleFont.bold);
    // While scanning the constraints agree with each other, so the layout pass reports nothing.
    // Manual mode is different: ScannerModes expects such a line there.
    EXPECT_FALSE(world.log->contains("Layout:"));
}

INSTANTIATE_TEST_SUITE_P(Phones, ScannerLayout,
                         ::testing::Values(Phone{"notch", ui::testing::phoneWithNotch()},
                                           Phone{"small", ui::testing::smallPhone()},
                                           Phone{"classic", ui::testing::classicPhone()}),
                         [](const auto& info) { return info.param.name; });

// Reads the settings that the frames do not show: colours, layers, hidden flags, images, button
// targets and the order of the bar's items.
TEST(ScannerLayoutSettings, ViewsColoursImagesAndActionsAsTheScreenSetsThem) {
    ScannerWorld world;
    const auto scanner = world.open();
    const auto& root = *scanner->view();
    EXPECT_EQ(root.backgroundColor, ui::Color::white());
    EXPECT_TRUE(root.translatesAutoresizingMaskIntoConstraints);

    const auto container = find(root, "container");
    EXPECT_EQ(container->layer.shadowColor, (ui::Color{1 / 255.0, 32 / 255.0, 36 / 255.0, 1}));
    EXPECT_EQ(container->layer.shadowOffset, (ui::Size{0, 0}));
    EXPECT_EQ(container->layer.shadowRadius, 30.0);
    // The value is a float widened to double, about 0.150000006, and the comparison is exact: a
    // plain 0.15 would not be equal.
    EXPECT_EQ(container->layer.shadowOpacity, static_cast<double>(0.15f));
    EXPECT_EQ(container->layer.cornerRadius, 5.0);
    EXPECT_EQ(scanner->safeTopBar()->backgroundColor, ui::Color::black());
    EXPECT_FALSE(scanner->safeTopBar()->userInteractionEnabled);
    EXPECT_EQ(scanner->topBar()->backgroundColor, ui::Color::black());
    EXPECT_EQ(scanner->scannerView()->layer.borderWidth, 2.0);
    EXPECT_EQ(scanner->scannerView()->layer.borderColor,
              (ui::Color{205 / 255.0, 205 / 255.0, 205 / 255.0, 1}));
    EXPECT_FALSE(scanner->scannerView()->userInteractionEnabled);
    // Both strips start hidden while the manual panel does not; the panel is kept out of sight by
    // its position below the container alone.
    EXPECT_TRUE(scanner->scanButtonView()->hidden);
    EXPECT_TRUE(scanner->manualButtonView()->hidden);
    EXPECT_FALSE(scanner->manualView()->hidden);
    EXPECT_EQ(scanner->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);

    const auto stack = scanner->stackView();
    EXPECT_EQ(stack->axis, ui::Axis::Horizontal);
    EXPECT_EQ(stack->alignment, ui::StackAlignment::Center);
    EXPECT_EQ(stack->distribution, ui::StackDistribution::EqualCentering);
    // The arranged order is the order from left to right in a horizontal stack, so the names are
    // compared as a list.
    std::vector<std::string> row;
    for (const auto& item : stack->arrangedSubviews()) row.push_back(item->name);
    EXPECT_EQ(row, (std::vector<std::string>{"backButton", "logo", "closeButton"}));

    const auto logo = find<ui::ImageView>(root, "logo");
    ASSERT_NE(logo->image, nullptr);
    EXPECT_EQ(logo->image->size(), (ui::Size{120, 30}));
    EXPECT_EQ(logo->contentMode, ui::ContentMode::ScaleAspectFit);

    // A pixelWidth of 0 in this table means that the button has no image. Three of the four
    // buttons share the closing action; only scanButton leads back to scanning.
    const struct {
        const char* button;
        const char* selector;
        int pixelWidth;
    } buttons[] = {{"backButton", "actionFinish:", 45},
                   {"closeButton", "actionFinish:", 256},
                   {"scanButton", "actionScan:", 132},
                   {"continueButton", "actionFinish:", 0}};
    for (const auto& b : buttons) {
        const auto button = find<ui::Button>(root, b.button);
        // Exactly one target: a second one would run the action twice on a single touch. The
        // ASSERT also guards the targets()[0] reads that follow.
        ASSERT_EQ(button->targets().size(), 1u) << b.button;
        EXPECT_EQ(button->targets()[0].selector, b.selector) << b.button;
        EXPECT_EQ(button->targets()[0].event, ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(button->image ? button->image->pixelWidth : 0, b.pixelWidth) << b.button;
    }
    EXPECT_EQ(scanner->back64ToImage().pixelHeight, 45);
    EXPECT_EQ(scanner->close64ToImage().pixelHeight, 256);
    // 132 x 114 pixels in a button of 44 x 38 points, which is three pixels a point both ways.
    EXPECT_EQ(find<ui::Button>(root, "scanButton")->image->pixelHeight, 114);
    EXPECT_EQ(find<ui::Button>(root, "backButton")->contentEdgeInsets,
              (ui::EdgeInsets{10, 10, 10, 10}));
    EXPECT_EQ(find<ui::Button>(root, "backButton")->tintColor, ui::Color::white());
    EXPECT_FALSE(find<ui::Button>(root, "closeButton")->tintColor.has_value());
    const auto continueButton = find<ui::Button>(root, "continueButton");
    EXPECT_EQ(continueButton->title, "Continuar");
    EXPECT_EQ(continueButton->layer.cornerRadius, 21.4);
    EXPECT_EQ(continueButton->layer.backgroundColor,
              (ui::Color{230 / 255.0, 230 / 255.0, 230 / 255.0, 1}));
    EXPECT_FALSE(continueButton->titleColor.has_value());
    EXPECT_TRUE(world.log->contains("*******QRScannerController*********1.1addTarget"));

    // Every view but the root is placed by constraints.
    std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
        for (const auto& child : view.subviews()) {
            // Skipping one of these views skips its children too, since the recursion comes after
            // the continue.
            if (child->kindName() == "VideoPreviewLayer" || child->name == "qrCodeFrameView") {
                continue;  // the camera's layers keep the frame they are given
            }
            EXPECT_FALSE(child->translatesAutoresizingMaskIntoConstraints) << child->name;
            walk(*child);
        }
    };
    walk(root);
}

// Icons that do not decode, and no logo: the buttons stay without images and the layout is
// unchanged.

TEST(ScannerLayoutSettings, IconsThatFailToDecodeLeaveTheirButtonsWithoutImages) {
    // Both replacements are made before open(), while the screen has not yet asked for its icons
    // or its logo.
    ScannerWorld world;
    world.env->imageCodec = std::make_shared<NoImagesCodec>();
    world.env->assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
    const auto scanner = world.open();
    const auto& root = *scanner->view();
    for (const char* name : {"backButton", "closeButton", "scanButton"}) {
        EXPECT_EQ(find<ui::Button>(root, name)->image, nullptr) << name;
    }
    EXPECT_EQ(find<ui::ImageView>(root, "logo")->image, nullptr);
    // One line: the close icon failed and the back icon was not tried.
    const auto lines = world.log->lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#### Exception null"), 1)
        << ::testing::PrintToString(lines);
    // Called directly, the conversion throws. While the screen was being opened the same failure
    // ended as the single log line counted above, and the screen still came up.
    EXPECT_THROW(scanner->back64ToImage(), foundation::Failure);
    EXPECT_EQ(find(root, "backButton")->frame.size, (ui::Size{40, 40}));
    // The inset of 44 plus the bar of 44. The bar and the buttons have fixed sizes, so a missing
    // image cannot change where the scanner begins.
    EXPECT_EQ(scanner->scannerView()->frame.minY(), 88.0);
    EXPECT_EQ(find<ui::Button>(root, "backButton")->tap(), true);  // still closes the screen
    EXPECT_FALSE(world.shown());
}

// The scanner's titles and labels, in both modes, stay inside their controls on narrow and
// wide phones.
TEST(ScannerLayoutFit, TextsStayInsideTheirControlsOnNarrowAndWidePhones) {
    // A fresh world for each size, so the manual mode of one phone does not carry over to the
    // next. The trace adds the size to a failure's message.
    for (const auto& phone : ui::testing::narrowAndWidePhones()) {
        const std::string size = ui::testing::sizeName(phone);
        SCOPED_TRACE(size);
        ScannerWorld world(phone);
        const auto scanner = world.open();
        // A lambda, so that the texts are measured anew at each call: first as the screen opens,
        // then after actionManual() has shown the other strip and its button.
        const auto outside = [&] {
            return ui::testing::textsOutsideTheirControls(*world.window, *scanner->view());
        };
        EXPECT_EQ(outside(), std::vector<std::string>{}) << "scanning";
        EXPECT_FALSE(ui::testing::writePng(*world.window, "scanner_" + size).empty());
        scanner->actionManual();
        EXPECT_EQ(outside(), std::vector<std::string>{}) << "manual";
        EXPECT_FALSE(ui::testing::writePng(*world.window, "scanner_manual_" + size).empty());
    }
}

// Goes from scanning to manual mode, back, and then to manual mode twice in a row, laying out
// after each stage. The property kept is that contradicting constraints cost a log line and never
// the rest of the frames.
TEST(ScannerModes, ManualModeAndBackLeaveTheLayoutPassWhole) {
    ScannerWorld world(ui::testing::classicPhone());
    const auto scanner = world.open();
    // Held on to because actionManual() puts another constraint behind this accessor. Without the
    // copy the test could not see that the old one was switched off; were both active, the panel
    // would have two tops.
    const auto firstTop = scanner->manualViewTopConstraint();
    // The classic phone is 667 points high, so the constants appear unscaled in the frames below.
    const double hf = 1.0;

    scanner->actionManual();
    EXPECT_TRUE(world.log->contains("---------actionManual------------"));
    EXPECT_FALSE(world.camera->isRunning());
    EXPECT_FALSE(scanner->scanButtonView()->hidden);
    EXPECT_FALSE(scanner->manualButtonView()->hidden);
    EXPECT_TRUE(scanner->scannerView()->hidden);
    EXPECT_TRUE(scanner->previewView()->hidden);
    EXPECT_FALSE(firstTop->isActive());
    EXPECT_EQ(scanner->manualViewTopConstraint()->constant(), 50 * hf);
    // The strip's new top (2 below the bar) contradicts its first one (49 below the
    // container's top): the first wins, the pass goes on and every other frame follows.
    EXPECT_NO_THROW(world.window->layoutIfNeeded());
    EXPECT_TRUE(world.log->contains("Layout: unable to satisfy"));
    expectRect(scanner->scanButtonView()->frame, {{0, 49}, {375, 80}}, "scan strip");
    // The panel now hangs from the scan strip, not from the scanner: the strip ends at 49 + 80 =
    // 129, and the new constant of 50 puts the panel's top at 179.
    expectRect(scanner->manualView()->frame, {{0, 129 + 50}, {375, 69}}, "manual panel");
    // The panel ends at 179 + 69 = 248 and the gap of 20 gives 268. The bottom is still the
    // container's, so the height, negative while scanning, is now 667 - 268 = 399.
    expectRect(scanner->manualButtonView()->frame, {{0, 179 + 69 + 20}, {375, 667 - 268}},
               "manual strip");
    ui::testing::writePng(*world.window, "scanner_manual_mode");  // laid out just above

    // Undoes manual mode: the camera runs again, both strips are hidden and the preview returns.
    scanner->actionScan();
    EXPECT_TRUE(world.log->contains("---------actionScan------------"));
    EXPECT_TRUE(world.camera->isRunning());
    EXPECT_TRUE(scanner->scanButtonView()->hidden);
    EXPECT_TRUE(scanner->manualButtonView()->hidden);
    EXPECT_FALSE(scanner->previewView()->hidden);
    EXPECT_NO_THROW(world.window->layoutIfNeeded());
    // Back below the container, at 667 + 49 = 716, as when the screen was first opened.
    expectRect(scanner->manualView()->frame, {{0, 667 + 49}, {375, 69}}, "manual panel");
    // The top is 20 of safe area plus the bar's 44, and 667 - 64 = 603 is left.
    expectRect(scanner->previewView()->frame, {{0, 64}, {375, 603}}, "preview");

    // Twice more: each call adds its strip constraint again, and nothing breaks.
    scanner->actionManual();
    // The second call arrives with the screen already in manual mode, so actionManual() has to
    // bear being repeated.
    scanner->actionManual();
    EXPECT_NO_THROW(world.window->layoutIfNeeded());
    expectRect(scanner->scanButtonView()->frame, {{0, 49}, {375, 80}}, "scan strip");
    // Changing modes is not an outcome: the page has heard nothing after all these switches.
    EXPECT_FALSE(world.answer.isSettled());
}

}  // namespace
}  // namespace tarvo::toolscreens

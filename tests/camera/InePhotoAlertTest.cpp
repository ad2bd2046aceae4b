// The unreadable-photo dialog over a scan screen stand-in pushed on the host's navigation
// controller: sizes at the two phone sizes and at the thresholds, the buttons' effects, the
// dialog shown from elsewhere, and its plain-name registration. PNGs under screens/.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../platform/ui/ScreenFixture.hpp"
#include "../platform/ui/TextFit.hpp"
#include "camera/FrontCaptureReset.hpp"
#include "camera/InePhotoAlertViewController.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/ui/NavigationController.hpp"

namespace tarvo::camera {
namespace {

namespace ui = platform::ui;

// Stands in for the scan screen: counts the resets the dialog asks for.
class ScanScreenStandIn : public ui::ViewController, public FrontCaptureReset {
  public:
    explicit ScanScreenStandIn(std::shared_ptr<const ui::ScreenEnvironment> env)
        : ViewController(*ui::Coder::empty(), std::move(env)) {}
    std::string_view className() const override { return "ScanScreenStandIn"; }
    void reintentarButton() override { ++resets; }
    int resets = 0;
};

// An error icon for the host's bundle: a red disc on transparent.
ui::Image errorIcon() {
    ui::Image image = ui::Image::filled(80, 80, 0, 0, 0, 0);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (std::hypot(x - 39.5, y - 39.5) > 38) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * 80 + x) * 4;
            image.rgba[at] = 220;
            image.rgba[at + 1] = 40;
            image.rgba[at + 2] = 40;
            image.rgba[at + 3] = 255;
        }
    }
    return image;
}

// A screen without status bar: the application frame is the whole screen.
ui::ScreenMetrics fullScreen(double width, double height) {
    return ui::testing::phone(width, height, {0, 0, 0, 0});
}

// The host's navigation controller with the scan screen on top, and the dialog over it.
struct Scene {
    explicit Scene(const ui::ScreenMetrics& metrics, bool withIcon = true) : w(metrics) {
        if (withIcon) assets->add("errorAlertIcon", errorIcon());
        w.env->assets = assets;
        scan = std::make_shared<ScanScreenStandIn>(w.env);
        nav = ui::NavigationController::make(w.host, w.env);
        w.window.setRootViewController(nav);
        nav->pushViewController(scan, false);
        dialog = std::make_shared<InePhotoAlertViewController>(*ui::Coder::empty(), w.env);
    }

    // As the scan screen shows it: over the current context, cross-dissolving.
    void show() {
        dialog->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
        dialog->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
        ASSERT_TRUE(scan->present(dialog, true));
        w.window.layoutIfNeeded();
    }

    std::shared_ptr<platform::headless::InMemoryAssetProvider> assets =
        std::make_shared<platform::headless::InMemoryAssetProvider>();
    ui::testing::HostWindow w;
    std::shared_ptr<ScanScreenStandIn> scan;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<InePhotoAlertViewController> dialog;
};

void expectSize(const ui::View& view, double width, double height) {
    EXPECT_NEAR(view.frame.size.width, width, 0.001) << view.name;
    EXPECT_NEAR(view.frame.size.height, height, 0.001) << view.name;
}

TEST(InePhotoAlertTest, LaysOutTheCardAtTwoPhoneSizes) {
    {
        Scene s(fullScreen(375, 667));
        s.show();
        auto& d = *s.dialog;
        EXPECT_EQ(d.alertViewHeight(), 667);
        EXPECT_EQ(d.alertViewWidth(), 375);
        expectSize(*d.alertView(), 340.909, 238.214);
        expectSize(*d.subtitleLabel(), 288.462, 66.7);
        expectSize(*d.okButton(), 220.588, 44.467);
        expectSize(*d.closeButton(), 160, 160);
        EXPECT_EQ(d.emptyView()->frame, (ui::Rect{{0, 0}, {375, 667}}));
        // The card is centred; the icon's centre is on its top edge; the button 20 above its
        // bottom; the title 40 above its centre, the message 8 below.
        const auto card = d.alertView()->frame;
        EXPECT_NEAR(card.origin.x + card.size.width / 2, 187.5, 0.001);
        EXPECT_NEAR(card.origin.y + card.size.height / 2, 333.5, 0.001);
        const auto icon = d.closeButton()->frame;
        EXPECT_NEAR(icon.origin.y + 80, card.origin.y, 0.001);
        EXPECT_NEAR(d.okButton()->frame.maxY(), card.size.height - 20, 0.001);
        const auto title = d.titleLabel()->frame;
        EXPECT_NEAR(title.origin.y + title.size.height / 2, card.size.height / 2 - 40, 0.001);
        const auto message = d.subtitleLabel()->frame;
        EXPECT_NEAR(message.origin.y + message.size.height / 2, card.size.height / 2 + 8, 0.001);
        EXPECT_EQ(s.w.window.layers().back(), d.view());
        ui::testing::writePng(s.w.window, "ine_photo_alert_375x667");
    }
    {
        Scene s(fullScreen(320, 568));
        s.show();
        auto& d = *s.dialog;
        expectSize(*d.alertView(), 290.909, 227.2);
        expectSize(*d.subtitleLabel(), 290.909, 56.8);
        expectSize(*d.okButton(), 188.235, 37.867);
        ui::testing::writePng(s.w.window, "ine_photo_alert_320x568");
    }
}

// Its texts keep the sizes the dialog sets and stay inside the card and the button.
TEST(InePhotoAlertTest, TextsStayInsideTheirControlsOnNarrowAndWidePhones) {
    for (const auto& phone : ui::testing::narrowAndWidePhones()) {
        const std::string size = ui::testing::sizeName(phone);
        SCOPED_TRACE(size);
        Scene s(phone);
        s.show();
        EXPECT_EQ(ui::testing::textsOutsideTheirControls(s.w.window, *s.dialog->view()),
                  std::vector<std::string>{});
        EXPECT_FALSE(ui::testing::writePng(s.w.window, "ine_photo_alert_" + size).empty());
    }
}

TEST(InePhotoAlertTest, ThresholdsReadTheRootViewWhileTheSizesFollowTheApplicationFrame) {
    struct Case {
        ui::ScreenMetrics metrics;
        double cardHeight;
        double messageWidth;
    };
    const Case cases[] = {
        {fullScreen(375, 665), 665 / 2.5, 375 / 1.3},
        {fullScreen(375, 666), 666 / 2.8, 375 / 1.3},
        {fullScreen(374, 667), 667 / 2.8, 374 / 1.1},
        // A status bar: the application frame (647 high) sizes the card; the root view (667)
        // picks the divisor.
        {ui::testing::classicPhone(), 647 / 2.8, 375 / 1.3},
    };
    for (const auto& c : cases) {
        Scene s(c.metrics);
        s.show();
        EXPECT_NEAR(s.dialog->alertView()->frame.size.height, c.cardHeight, 0.001)
            << c.metrics.size.width << "x" << c.metrics.size.height;
        EXPECT_NEAR(s.dialog->subtitleLabel()->frame.size.width, c.messageWidth, 0.001);
    }
}

TEST(InePhotoAlertTest, ContentsAndWiring) {
    Scene s(fullScreen(375, 667));
    s.show();
    auto& d = *s.dialog;
    EXPECT_EQ(d.view()->backgroundColor, (ui::Color{0, 0, 0, 0.5}));
    EXPECT_EQ(d.emptyView()->subviews(),
              (std::vector<std::shared_ptr<ui::View>>{d.alertView(), d.closeButton()}));
    EXPECT_EQ(d.titleLabel()->text, "Lectura incorrecta");
    EXPECT_EQ(d.titleLabel()->font, ui::Font::boldSystem(24));
    EXPECT_EQ(d.subtitleLabel()->numberOfLines, 2);
    EXPECT_EQ(d.subtitleLabel()->textColor, ui::Color::gray());
    EXPECT_EQ(d.okButton()->title, "Intentar nuevamente");
    EXPECT_EQ(d.okButton()->layer.cornerRadius, 25);
    EXPECT_EQ(d.closeButton()->contentEdgeInsets, (ui::EdgeInsets{40, 40, 40, 40}));
    ASSERT_NE(d.closeButton()->image, nullptr);
    for (const auto& button : {d.okButton(), d.closeButton()}) {
        ASSERT_EQ(button->targets().size(), 1u);
        EXPECT_EQ(button->targets().front().selector, "okButtonPressed:");
        EXPECT_EQ(button->targets().front().event, ui::ControlEvent::TouchUpInside);
    }
    // 4 + 4 + 4 + 2 + 4 + 4 constraints, held by their first views.
    EXPECT_EQ(d.emptyView()->constraints().size(), 4u);
    EXPECT_EQ(d.alertView()->constraints().size(), 4u);
    EXPECT_EQ(d.titleLabel()->constraints().size(), 2u);

    // A host without the icon: the button keeps its size and action.
    Scene bare(fullScreen(375, 667), false);
    bare.show();
    EXPECT_EQ(bare.dialog->closeButton()->image, nullptr);
    expectSize(*bare.dialog->closeButton(), 160, 160);
}

TEST(InePhotoAlertTest, EitherButtonClosesAndResetsTheScanScreenOnce) {
    platform::headless::ScopedLogCapture log;
    Scene s(fullScreen(375, 667));
    for (const auto& button : {s.dialog->okButton(), s.dialog->closeButton()}) {
        log.log().clear();
        const int before = s.scan->resets;
        s.show();
        const auto constraints = s.dialog->alertView()->constraints();
        ASSERT_TRUE(button->tap());
        EXPECT_EQ(s.nav->presentedViewController(), nullptr);
        EXPECT_EQ(s.scan->resets, before + 1);
        EXPECT_EQ(log->lines(), std::vector<std::string>{"parentViewController: ScanScreenStandIn"});
        // The same instance comes back with the views as built.
        s.show();
        EXPECT_EQ(s.dialog->alertView()->constraints(), constraints);
        s.dialog->closeButtonPressed();
    }
}

TEST(InePhotoAlertTest, CloseOnlyDismissesAndAnUnexpectedPresenterOnlyCloses) {
    platform::headless::ScopedLogCapture log;
    Scene s(fullScreen(375, 667));
    s.show();
    s.dialog->closeButtonPressed();
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
    EXPECT_EQ(s.scan->resets, 0);
    EXPECT_TRUE(log->lines().empty());

    // Presented by a screen that is not on a navigation controller.
    ui::testing::HostWindow plain(fullScreen(375, 667));
    auto dialog = std::make_shared<InePhotoAlertViewController>(*ui::Coder::empty(), plain.env);
    ASSERT_TRUE(plain.host->present(dialog, true));
    dialog->okButton()->tap();
    EXPECT_EQ(plain.host->presentedViewController(), nullptr);
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->entries().front().first, platform::LogLevel::error);

    // The navigation controller's top is another screen than the scan screen.
    log.log().clear();
    s.nav->pushViewController(std::make_shared<ui::ViewController>(*ui::Coder::empty(), s.w.env),
                              false);
    s.show();
    s.dialog->okButtonPressed();
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
    EXPECT_EQ(s.scan->resets, 0);
    EXPECT_EQ(log->lines().size(), 1u);
}

TEST(InePhotoAlertTest, RegisteredByItsPlainName) {
    ui::testing::HostWindow w(fullScreen(375, 667));
    ui::ScreenRegistry registry;
    registerCameraScreens(registry);
    ASSERT_TRUE(registry.isCreatable("InePhotoAlertViewController"));
    const auto made = registry.create("InePhotoAlertViewController", *ui::Coder::empty(), w.env);
    ASSERT_NE(std::dynamic_pointer_cast<InePhotoAlertViewController>(made), nullptr);
    EXPECT_EQ(made->className(), "InePhotoAlertViewController");
}

}  // namespace
}  // namespace tarvo::camera

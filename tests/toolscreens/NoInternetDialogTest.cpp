// The no-internet dialog (sizes from the application frame, texts, the Wi-Fi settings address)
// and the connectivity test screen on the headless network: which paths present the dialog,
// the log lines, a request while the dialog is shown, a missing scene, the watch ending with
// the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../viewframe/LineForms.hpp"
#include "ToolScreenWorld.hpp"
#include "platform/headless/HeadlessPathMonitor.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/LayoutReading.hpp"
#include "platform/ui/TextFit.hpp"
#include "toolscreens/AlertViewController.hpp"
#include "toolscreens/BlackTopbarTarvo.hpp"

namespace tarvo::toolscreens {
namespace {

namespace ui = platform::ui;
using foundation::Failure;
using platform::NetworkPath;
using ui::testing::expectRect;
using ui::testing::frameInRoot;

// The application frame covers the whole screen, so the dialog's sizes can be worked out from 330
// and 600 alone.
ui::ScreenMetrics frame330x600() {
    ui::ScreenMetrics m;
    m.size = {330, 600};
    m.applicationFrame = {{0, 0}, {330, 600}};
    return m;
}

// The host's info picture: a blue disc on white.
ui::Image infoIcon() { return ui::Image::filled(80, 80, 30, 110, 220); }

// A host whose "Main" storyboard holds the dialog, a headless network and URL opener.
struct ConnectivityWorld {
    explicit ConnectivityWorld(const ui::ScreenMetrics& metrics = frame330x600())
        : env(ui::testing::environmentFor(metrics)) {
        // Makes the screens' class names known, so that create() and the storyboard scene below
        // can build them by name.
        registerToolScreens(*env->screens);
        env->screens->addStoryboard("Main", {{"AlertViewController", "AlertViewController"}});
        env->mainQueue = queue;
        // Holds its own copy of the network pointer, so the monitor factory does not depend on
        // this world.
        env->makePathMonitor = [n = network] { return n->makeMonitor(); };
        env->urlOpener = opener;
        // Captures the world itself, so the world has to stay in place while a screen may ask for
        // a web view. The latest one is kept in web for the test to read.
        env->makeWebView = [this] {
            web = std::make_shared<platform::headless::HeadlessWebView>(*queue);
            return web;
        };
        auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
        assets->add("infoAlertIcon", infoIcon());
        env->assets = assets;
    }

    // The screen as a host storyboard shows it: created by its class name, the window's root.
    std::shared_ptr<BlackTopbarTarvo> show() {
        screen = std::dynamic_pointer_cast<BlackTopbarTarvo>(
            env->screens->create("BlackTopbarTarvo", *ui::Coder::empty(), env));
        window = std::make_unique<ui::Window>(env);
        window->setRootViewController(screen);
        // Lays the tree out now, so that a test can read frames as soon as show() returns.
        window->layoutIfNeeded();
        return screen;
    }
    std::shared_ptr<ui::ViewController> dialogShown() const {
        // Null while nothing is presented, which the tests use as "no dialog".
        return screen->presentedViewController();
    }

    platform::headless::ScopedLogCapture log;
    // Declared before network, whose initialiser takes it. Updates pushed into the network wait
    // here until the test runs the queue.
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<platform::headless::HeadlessNetwork> network =
        std::make_shared<platform::headless::HeadlessNetwork>(queue);
    std::shared_ptr<platform::headless::HeadlessUrlOpener> opener =
        std::make_shared<platform::headless::HeadlessUrlOpener>();
    std::shared_ptr<platform::headless::HeadlessWebView> web;
    std::shared_ptr<ui::ScreenEnvironment> env;
    std::unique_ptr<ui::Window> window;
    std::shared_ptr<BlackTopbarTarvo> screen;
};

TEST(NoInternetDialog, SizesComeFromTheApplicationFrameAtConstruction) {
    ConnectivityWorld world;
    // The sizes are taken at this point, from the 330 by 600 frame, before the dialog has been
    // presented.
    const auto dialog = std::make_shared<AlertViewController>(*ui::Coder::empty(), world.env);
    EXPECT_EQ(dialog->alertViewHeight(), 600);
    EXPECT_EQ(dialog->alertViewWidth(), 330);
    // A later turn of the device changes nothing of the dialog.
    world.env->screen.size = {600, 330};
    // Turned between construction and presentation. Sizes read at presentation would differ: a
    // third of the height would be 110, not the 200 expected below.
    world.env->screen.applicationFrame = {{0, 0}, {600, 330}};
    auto host = std::make_shared<ui::ViewController>(*ui::Coder::empty(), world.env);
    ui::Window window(world.env);
    window.setRootViewController(host);
    presentNoInternetDialog(*host, dialog);
    window.layoutIfNeeded();

    EXPECT_EQ(dialog->modalPresentationStyle, ui::ModalPresentationStyle::OverCurrentContext);
    EXPECT_EQ(dialog->modalTransitionStyle, ui::ModalTransitionStyle::CrossDissolve);
    EXPECT_TRUE(host->hasAppeared());  // the presenter stays visible beneath
    const ui::Rect card = frameInRoot(*dialog->alertView());
    // The card keeps the size of the upright frame: 200 is a third of 600, while a card measured
    // after the turn would have other sides.
    EXPECT_DOUBLE_EQ(card.width(), 300.0);
    EXPECT_DOUBLE_EQ(card.height(), 200.0);
    // Half the card's width added to its left edge gives its middle, which is half of the turned
    // width of 600. The next line does the same for the height of 330, so the position follows the
    // turn although the size does not.
    EXPECT_DOUBLE_EQ(card.minX() + 150, 300.0);  // centred in the turned root
    EXPECT_DOUBLE_EQ(card.minY() + 100, 165.0);
    EXPECT_DOUBLE_EQ(dialog->subtitleLabel()->frame.width(), 300.0);
    EXPECT_DOUBLE_EQ(dialog->subtitleLabel()->frame.height(), 60.0);
    // Both come from the upright frame as well: 330 / 1.7 is 194.12 and 600 / 13 is 46.15, hence
    // the small tolerance.
    EXPECT_NEAR(dialog->okButton()->frame.width(), 194.12, 0.005);
    EXPECT_NEAR(dialog->okButton()->frame.height(), 46.15, 0.005);
    // Relative to the card, so the button ends 20 points above its lower edge at 200.
    EXPECT_DOUBLE_EQ(dialog->okButton()->frame.maxY(), 180.0);
    // The icon's middle is x 220 + 80 = 300 and y -15 + 80 = 65. The card is centred at 300 and
    // its top is at 165 - 100 = 65, so half of the icon sits above the card.
    expectRect(dialog->closeButton()->frame, {{220, -15}, {160, 160}}, "icon on the card's top");

    EXPECT_EQ(dialog->view()->backgroundColor, (ui::Color{0, 0, 0, 0.5}));
    EXPECT_EQ(dialog->emptyView()->backgroundColor, (ui::Color{1, 1, 1, 0}));
    EXPECT_EQ(dialog->titleLabel()->text, "Internet no disponible");
    EXPECT_EQ(dialog->titleLabel()->font, ui::Font::boldSystem(26));
    EXPECT_EQ(dialog->subtitleLabel()->text, "No se detectó conexión a una red de Internet");
    EXPECT_EQ(dialog->subtitleLabel()->font, ui::Font::boldSystem(11.5));
    EXPECT_EQ(dialog->subtitleLabel()->numberOfLines, 2);
    EXPECT_EQ(dialog->subtitleLabel()->textColor, ui::Color::gray());
    EXPECT_EQ(dialog->okButton()->title, "Entendido");
    EXPECT_EQ(dialog->okButton()->titleFont, ui::Font::boldSystem(20));
    EXPECT_EQ(dialog->okButton()->layer.cornerRadius, 25.0);
    ASSERT_NE(dialog->closeButton()->image, nullptr);
    EXPECT_EQ(dialog->closeButton()->contentEdgeInsets, (ui::EdgeInsets{40, 40, 40, 40}));
    // Both buttons lead to the same action, so the icon behaves just like the "Entendido" button.
    for (const auto& button : {dialog->okButton(), dialog->closeButton()}) {
        ASSERT_EQ(button->targets().size(), 1u);
        EXPECT_EQ(button->targets()[0].selector, "okButtonPressed:");
    }
    EXPECT_FALSE(world.log->contains("Layout:"));
}

TEST(NoInternetDialog, IconAndButtonCloseThenOpenWifiSettingsOnlyWhereTheOpenerCan) {
    for (const bool allowed : {true, false}) {
        for (const char* tapped : {"okButton", "closeButton"}) {
            // A new world for each of the four combinations, so the opener's list holds only what
            // this tap opened.
            ConnectivityWorld world;
            // Allowed in lower case while the address begins with "App-prefs": the scheme has to
            // match without regard to case.
            if (allowed) world.opener->allowScheme("app-prefs");
            const auto screen = world.show();
            screen->showAlertView();
            const auto dialog =
                std::dynamic_pointer_cast<AlertViewController>(world.dialogShown());
            ASSERT_NE(dialog, nullptr);
            const auto button = std::string(tapped) == "okButton" ? dialog->okButton()
                                                                   : dialog->closeButton();
            EXPECT_TRUE(button->tap()) << tapped;
            // The dialog closes whether or not the settings can be opened; only the opener's list
            // differs.
            EXPECT_EQ(world.dialogShown(), nullptr) << tapped;
            EXPECT_EQ(world.opener->opened(),
                      allowed ? std::vector<std::string>{"App-prefs:root=WIFI"}
                              : std::vector<std::string>{})
                << tapped;

            // The same dialog comes back as it was built.
            const auto title = dialog->titleLabel();
            screen->showAlertView();
            // The screen keeps one dialog and presents it again. The same title label and still
            // three subviews on the card show that its views are not built a second time.
            EXPECT_EQ(world.dialogShown(), dialog);
            EXPECT_EQ(dialog->titleLabel(), title);
            EXPECT_EQ(dialog->alertView()->subviews().size(), 3u);
            dialog->closeButtonPressed();
            EXPECT_EQ(world.dialogShown(), nullptr);
        }
    }
}

// Follows a path from the network through the main queue to the log and the dialog. The first
// three values of each path are Wi-Fi, cellular and wired, whereas the logged flags name cellular
// first.
TEST(ConnectivityScreen, PathsWithoutAnyConnectionPresentTheDialogEveryTime) {
    const struct {
        NetworkPath path;
        const char* flags;
        bool dialog;
    } cases[] = {
        {{true, false, false, "satisfied (Casa: wifi)"}, "cell:false--Wifi:true", false},
        {{false, true, false, "satisfied (Movil: cellular)"}, "cell:true--Wifi:false", false},
        {{true, true, false, "satisfied (both)"}, "cell:true--Wifi:true", false},
        {{false, false, false, ""}, "cell:false--Wifi:false", true},
        // Wired alone is connected; the line keeps its two flags.
        {{false, false, true, "satisfied (Oficina: wired)"}, "cell:false--Wifi:false", false},
    };
    for (const auto& c : cases) {
        ConnectivityWorld world;
        world.show();
        // Showing the screen is enough to start the one watch; no further call is needed.
        EXPECT_EQ(world.network->watching(), 1);
        world.network->push(c.path);
        // The update is only queued by push(), so the log and the dialog can be checked only after
        // this.
        world.queue->runUntilIdle();
        // The system's account names the network: only its length and hash.
        const std::string first =
            "Actualizado1!!!" + (c.path.description.empty()
                                     ? std::string("--")
                                     : viewframe::testing::hidden(c.path.description));
        EXPECT_TRUE(world.log->contains(first)) << first;
        EXPECT_TRUE(world.log->contains(c.flags)) << c.flags;
        // The dialog needs all three connections to be missing. The wired row logs the same two
        // flags as the row without any connection, yet presents nothing.
        EXPECT_EQ(world.dialogShown() != nullptr, c.dialog) << c.flags;
        if (!c.dialog) continue;
        // The presented dialog is the one the screen holds, not a new one made for this update.
        EXPECT_EQ(world.dialogShown(), world.screen->alertViewController());
        EXPECT_TRUE(world.screen->hasAppeared());  // the page stays beneath

        // Again while shown: no harm, no second presentation; after a dismissal: again.
        world.network->push(c.path);
        world.queue->runUntilIdle();
        EXPECT_TRUE(world.log->contains("The no-internet dialog is already shown"));
        // The screen notices the open dialog by itself and does not leave it to the presentation
        // call to refuse.
        EXPECT_FALSE(world.log->contains("Attempt to present"));
        // After this the same path has to bring the dialog back, so the screen must not remember
        // having shown it.
        world.dialogShown()->dismiss(true);
        world.network->push(c.path);
        world.queue->runUntilIdle();
        EXPECT_EQ(world.dialogShown(), world.screen->alertViewController());
    }
}

// The dialog over the connectivity screen: its texts keep the sizes the dialog sets and stay
// inside the card and the button on narrow and wide phones.
TEST(ConnectivityScreen, TheDialogsTextsStayInsideTheirControlsOnNarrowAndWidePhones) {
    for (const auto& phone : ui::testing::narrowAndWidePhones()) {
        const std::string size = ui::testing::sizeName(phone);
        SCOPED_TRACE(size);
        ConnectivityWorld world(phone);
        world.show();
        // No connection of any kind, so the screen itself presents the dialog, as it would on a
        // device.
        world.network->push({false, false, false, "unsatisfied"});
        world.queue->runUntilIdle();
        // Stops here if nothing was presented, since the next line dereferences the dialog.
        ASSERT_TRUE(world.dialogShown());
        const auto& dialog = *world.dialogShown()->view();
        EXPECT_EQ(ui::testing::textsOutsideTheirControls(*world.window, dialog),
                  std::vector<std::string>{});
        EXPECT_FALSE(ui::testing::writePng(*world.window, "no_internet_" + size).empty());
    }
}

TEST(ConnectivityScreen, TheWebViewFillsTheSafeAreaAndLoadsThePageOnce) {
    ConnectivityWorld world(ui::testing::phoneWithNotch());
    // Set before show(), because the page is requested while the screen is being shown.
    world.env->connectivityTestPageUrl = "https://pages.example.test/";
    const auto screen = world.show();
    // The height is what the top inset of 44 and the bottom inset of 34 leave of 812, which is
    // 734.
    expectRect(screen->webviewHost()->frame, {{0, 44}, {375, 812 - 44 - 34}}, "web view");
    EXPECT_EQ(world.web->loadedUrls(), std::vector<std::string>{"https://pages.example.test/"});
    // A second layout pass must not request the page again, so the load cannot simply be tied to
    // layout.
    world.window->layoutIfNeeded();
    EXPECT_EQ(world.web->loadedUrls().size(), 1u);
}

TEST(ConnectivityScreen, AMissingSceneFailsTheConstructionAndTheWatchEndsWithTheScreen) {
    ConnectivityWorld world;
    // Adding "Main" again replaces the scenes registered by the world, so the dialog's scene is
    // gone.
    world.env->screens->addStoryboard("Main", {});
    try {
        // The dialog is fetched from the storyboard while the screen is constructed, so the
        // failure comes out of create() and not at the first lost connection.
        world.env->screens->create("BlackTopbarTarvo", *ui::Coder::empty(), world.env);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.messageOrNull(),
                  "Storyboard (Main) doesn't contain a view controller with identifier "
                  "'AlertViewController'");
    }
    // A separate world, because the storyboard of the first one no longer has the scene.
    ConnectivityWorld fresh;
    fresh.show();
    EXPECT_EQ(fresh.network->watching(), 1);
    // An update on its way when the screen goes reaches nothing.
    fresh.network->push({false, false, true, "wired"});
    // The window holds the screen as its root, so both references have to go before the screen is
    // destroyed and its watch ends.
    fresh.window.reset();
    fresh.screen.reset();
    EXPECT_EQ(fresh.network->watching(), 0);
    // The update pushed earlier is still in the queue and runs now, after the screen is gone. It
    // must neither throw nor log.
    EXPECT_NO_THROW(fresh.queue->runUntilIdle());
    EXPECT_FALSE(fresh.log->contains("Actualizado1!!!" + viewframe::testing::hidden("wired")));
}

}  // namespace
}  // namespace tarvo::toolscreens

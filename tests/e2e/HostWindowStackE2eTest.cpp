// What a person sees of the host's window and where a click lands, as GTK itself draws and
// hit-tests it: a screen presented over a page covers it and takes its clicks, a dialog lets
// the dimmed page show around it, a tool a page shown in another window asks for shows and
// answers it there, screens pushed in a row show the last one's page, and a screen the host
// opens when one closes shows, however the closed one went. No test refreshes the window; each
// waits, within a bound, for GTK to show what it should. The PNGs are GTK's renders.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../bus/BusTestSupport.hpp"
#include "../platform/CodeFrames.hpp"
#include "WindowStackFixture.hpp"
#include "bus/service/Bus.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/HeadlessImagePicker.hpp"
#include "platform/ui/NavigationController.hpp"
#include "toolscreens/AlertViewController.hpp"
#include "toolscreens/ImagePickerScreen.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;

using HostWindowStackE2e = WindowStackFixture;

// A tool a page asks for, and the no-internet dialog, are presented over the page: GTK draws
// them over it and a click in them reaches them, not the page; the dialog leaves the dimmed
// page around its card, as the library's capture has it. Once dismissed, the page is back.
TEST_F(HostWindowStackE2e, AScreenPresentedOverAPageCoversItAndTakesItsClicks) {
    struct Over {
        const char* name;
        std::function<void(ui::ViewController& screen, platform::WebView& page)> present;
    };
    const std::vector<Over> overs{
        {"image-picker",
         [](auto&, auto& page) {
             page.evaluateJavaScript(minimalCall("executeViewFunctionality",
                                                 R"({\"typeOperation\":\"getResourceImage\"})"));
         }},
        {"code-scanner",
         [](auto&, auto& page) {
             page.evaluateJavaScript(
                 minimalCall("executeViewFunctionality", R"({\"typeOperation\":\"scanCode\"})"));
         }},
        {"no-internet",
         [](auto& screen, auto&) {
             toolscreens::presentNoInternetDialog(
                 screen, std::make_shared<toolscreens::AlertViewController>(
                             *ui::Coder::empty(), screen.environmentPtr()));
         }},
    };
    for (const auto& over : overs) {
        SCOPED_TRACE(over.name);
        HostWindow window(settings());
        const auto screen = minimalScreen(window, kFirstPage);
        window.show(screen);
        ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page never showed";
        const auto page = webViewIn(*screen->view());

        over.present(*screen, *page);
        ASSERT_TRUE(awaitGtk(window, kCentre, [](const Colour& shown, const GtkPick& pick) {
            return shown != kFirstPage && pick.widget && !pick.webView;
        })) << "the page is still drawn or clicked where the presented screen is";
        writeGtkRender(last, std::string("host-window-over-page-") + over.name + ".png");
        // The library's capture composes the same picture; above the dialog's card the page
        // shows dimmed, and takes no click there either.
        window.refresh();
        std::optional<ui::Image> shot;
        ASSERT_TRUE(queue->runUntil([&] { return (shot = window.capture()).has_value(); }, kBound));
        // The refresh queued a redraw: GTK has no frame of the window until it has drawn one.
        ASSERT_TRUE(awaitGtk(window, kCentre, [](const Colour& shown, const GtkPick&) {
            return !shown.empty();
        })) << "GTK never drew the window again";
        const ui::Image render = last;
        for (const ui::Point point : {kCentre, kAboveCard}) {
            EXPECT_TRUE(nearColour(colourAt(render, point), colourAt(*shot, point)))
                << "GTK and the capture differ at " << point.x << "," << point.y << ": "
                << ::testing::PrintToString(colourAt(render, point)) << " vs "
                << ::testing::PrintToString(colourAt(*shot, point));
        }
        EXPECT_EQ(gtkPick(window.widget(), kAboveCard).webView, nullptr);
        if (std::string(over.name) == "no-internet") {
            EXPECT_TRUE(isDimmed(colourAt(render, kAboveCard), kFirstPage))
                << "not the page dimmed once";
        }

        // Tools are presented over the navigation stack, the dialog over the screen itself.
        auto presented = screen->presentedViewController();
        if (!presented)
            presented = window.viewController()->navigationController()->presentedViewController();
        ASSERT_NE(presented, nullptr);
        presented->dismiss(true);
        EXPECT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the page did not come back";
    }
}

// A page made for one window and shown in another asks for each tool: GTK draws the tool over
// the page in the window showing it and sends the clicks there to it, while the window the
// page was made for keeps showing its own screen; the same once that window is gone. Finished
// there as a person would, with the host's camera and picture picker, the tool answers the
// page in that window, closes, and the page is back.
TEST_F(HostWindowStackE2e, AToolAPageAsksForOpensOverItInTheWindowShowingIt) {
    // The profile picture is stored in the profile: the login side serves it, for this test.
    const bus::testing::SubscriptionsTakenBack servedHere;
    bus::Bus::bus().subscribe("getProfile", bus::testing::answering(R"({"username":"ana"})"));
    bus::Bus::bus().subscribe("createProfile", bus::testing::answering("{}"));
    const auto camera = std::make_shared<platform::headless::HeadlessCamera>(queue);
    const auto picker = std::make_shared<platform::headless::HeadlessImagePicker>();
    auto devices = settings();
    devices.camera = camera;
    devices.cameraAuthorization =
        std::make_shared<platform::headless::HeadlessCameraAuthorization>();
    devices.imagePicker = picker;

    struct Tool {
        const char* operation;
        // What a person does in the tool, shown in `window`, to finish it.
        std::function<bool(HostWindow& window, ui::ViewController& tool)> finish;
        // The start of the answer the page receives.
        std::string answer;
    };
    int cameraOpens = 0;
    const auto chooseFromGallery = [&](HostWindow& window, ui::ViewController& tool) {
        const auto& gallery = *dynamic_cast<toolscreens::ImagePickerScreen&>(tool).galleryButton();
        return gtkClick(window.widget(), middleInWindow(gallery)) &&
               queue->runUntil([&] { return picker->showing().has_value(); }, kBound) &&
               picker->choose(ui::Image::filled(64, 48, 40, 120, 200));
    };
    const std::vector<Tool> tools{
        {"scanCode",
         [&](HostWindow&, ui::ViewController&) {
             // A frame before the scanner starts the camera is dropped.
             if (!queue->runUntil([&] { return camera->opens() > cameraOpens; }, kBound))
                 return false;
             camera->deliver(
                 tarvo::testing::codeFrame(ZXing::BarcodeFormat::QRCode, "TOOL-CODE-7"));
             return true;
         },
         R"(ok op-1 {"data":"TOOL-CODE-7"})"},
        {"getProfilePicture", chooseFromGallery, R"(ok op-1 {"data":"imageUpdated"})"},
        {"getResourceImage", chooseFromGallery, R"(ok op-1 {"data":"/9j/)"},
    };
    for (const bool madeForGone : {false, true}) {
        for (const Tool& tool : tools) {
            SCOPED_TRACE(std::string(tool.operation) +
                         (madeForGone ? ", its first window gone" : ""));
            std::optional<HostWindow> madeFor(std::in_place, devices);
            HostWindow showing(devices);
            // The page opened last answers the tool operations: the one that moves.
            const auto stays = minimalScreen(*madeFor, kSecondPage);
            ASSERT_TRUE(madeFor->show(stays));
            const auto screen = minimalScreen(*madeFor, kFirstPage);
            ASSERT_TRUE(showing.show(screen));
            if (madeForGone) madeFor.reset();
            ASSERT_TRUE(awaitPage(showing, *screen, kFirstPage)) << "the page never showed";

            cameraOpens = camera->opens();
            webViewIn(*screen->view())
                ->evaluateJavaScript(minimalCall(
                    "executeViewFunctionality",
                    std::string(R"({\"typeOperation\":\")") + tool.operation + R"(\"})"));
            ASSERT_TRUE(awaitGtk(showing, kCentre, [](const Colour& shown, const GtkPick& pick) {
                return shown != kFirstPage && pick.widget && !pick.webView;
            })) << "the tool does not show over the page";
            writeGtkRender(last, std::string("host-window-tool-moved-page-") + tool.operation +
                                     (madeForGone ? "-first-gone" : "") + ".png");
            if (madeFor) {
                EXPECT_TRUE(awaitPage(*madeFor, *stays, kSecondPage))
                    << "the tool changed the window the page was made for";
                EXPECT_EQ(madeFor->openScreens().size(), 1u);
            }

            const auto presented = screen->presentedViewController();
            ASSERT_NE(presented, nullptr);
            ASSERT_TRUE(tool.finish(showing, *presented)) << "the tool could not be finished";
            const std::string answers = awaitPageAnswers(*screen);
            EXPECT_TRUE(answers.starts_with(tool.answer) && answers.find('\n') == std::string::npos)
                << "the page received: " << answers;
            EXPECT_TRUE(awaitPage(showing, *screen, kFirstPage)) << "the page did not come back";
            if (madeFor) {
                EXPECT_TRUE(awaitPage(*madeFor, *stays, kSecondPage))
                    << "the tool's end changed the window the page was made for";
                EXPECT_EQ(pageAnswers(*stays), "") << "the page that stayed was answered";
            }
        }
    }
}

// Two screens pushed in a row, as ActivityWrapper::showScreen pushes them: the second's page
// shows and takes the clicks, the first's leaves the window; popping brings the first back.
TEST_F(HostWindowStackE2e, ScreensPushedInARowShowTheLastOnesPage) {
    HostWindow window(settings());
    const auto navigation = window.viewController()->navigationController();
    ASSERT_NE(navigation, nullptr);
    const auto first = minimalScreen(window, kFirstPage);
    navigation->pushViewController(first, true);
    ASSERT_TRUE(awaitPage(window, *first, kFirstPage)) << "the first page never showed";

    const auto second = minimalScreen(window, kSecondPage);
    navigation->pushViewController(second, true);
    ASSERT_TRUE(awaitPage(window, *second, kSecondPage)) << "the second page never showed";
    writeGtkRender(last, "host-window-pushed-twice.png");
    GtkWidget* firstPage = platform::linux_impl::gtkWidgetOf(*webViewIn(*first->view()));
    EXPECT_FALSE(gtk_widget_get_parent(firstPage) == window.widget() &&
                 gtk_widget_get_visible(firstPage))
        << "the covered page is still shown";
    EXPECT_EQ(window.openScreens(),
              (std::vector<std::string>{"MinimalViewFrameViewControllerLibrary",
                                        "MinimalViewFrameViewControllerLibrary"}));

    ASSERT_TRUE(window.closeTopScreen());
    EXPECT_TRUE(awaitPage(window, *first, kFirstPage)) << "the first page did not come back";
}

// Whichever way a screen closes, a screen the host opens when told of it stays open and
// shows its page.
TEST_F(HostWindowStackE2e, AScreenTheHostOpensWhenOneClosesShowsWhicheverWayItClosed) {
    struct Close {
        const char* name;
        bool classic;
        bool disableTopBar;
        std::function<void(HostWindow&, ui::ViewController& screen)> close;
    };
    const auto pageCloses = [](HostWindow&, ui::ViewController& screen) {
        webViewIn(*screen.view())->evaluateJavaScript(minimalCall("closeActivity", "{}"));
    };
    const std::vector<Close> closes{
        {"closeTopScreen", false, false, [](HostWindow& w, auto&) { w.closeTopScreen(); }},
        {"closeActivity with the bar", false, false, pageCloses},
        {"closeActivity without the bar", false, true, pageCloses},
        {"the minimal close cross", false, false,
         [](HostWindow&, ui::ViewController& s) {
             s.performAction("minimalCloseAction:", *s.view());
         }},
        {"the classic close cross", true, false,
         [](HostWindow&, ui::ViewController& s) {
             s.performAction("viewFrameCloseAction:", *s.view());
         }},
    };
    for (std::size_t row = 0; row < closes.size(); ++row) {
        const Close& close = closes[row];
        SCOPED_TRACE(close.name);
        std::vector<std::string> told;
        std::shared_ptr<ui::ViewController> opened;
        HostWindow* shown = nullptr;
        auto s = settings();
        s.onScreenClosed = [&](const HostWindow::ClosedScreen& closed) {
            told.push_back(closed.className);
            if (opened) return;
            opened = minimalScreen(*shown, kSecondPage);
            shown->show(opened);
        };
        HostWindow window(s);
        shown = &window;
        const auto screen = close.classic ? classicScreen(window, kFirstPage)
                                          : minimalScreen(window, kFirstPage, close.disableTopBar);
        window.show(screen);
        ASSERT_TRUE(awaitPage(window, *screen, kFirstPage)) << "the first page never showed";

        close.close(window, *screen);
        ASSERT_TRUE(queue->runUntil([&] { return !told.empty(); }, kBound));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(window.openScreens(),
                  (std::vector<std::string>{"MinimalViewFrameViewControllerLibrary"}));
        EXPECT_TRUE(awaitPage(window, *opened, kSecondPage)) << "the opened page never showed";
        writeGtkRender(last, "host-window-opened-on-close-" + std::to_string(row + 1) + ".png");
    }
}

}  // namespace
}  // namespace tarvo::e2e

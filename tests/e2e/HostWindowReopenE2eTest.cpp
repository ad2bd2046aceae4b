// A catalogue micro-app in the host's window, opened, closed by the host and opened again, as
// the quick start's host does it: the library started by initSDK against the loopback mock, the
// host refreshing the window on each answer of openMicroApplication. Once the app has been
// opened, the catalogue holds it open, so opening it again answers false at once and the
// screen comes later, after that refresh: its page enters the window by itself. A PNG of each
// round is written for a person to look at.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClassicPages.hpp"
#include "FacadeHarness.hpp"
#include "WebKitHarness.hpp"
#include "facade/ActivityWrapper.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/HostWindow.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;
using facade::SDKTarvoApi;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::HostWindow;
using platform::linux_impl::WebKitGtkWebView;
using Screens = std::vector<std::string>;

// The text the page's element `id` shows, once evaluated.
std::string textOf(platform::WebView& page, GLibMainQueue& queue, const std::string& id) {
    std::optional<std::string> text;
    page.evaluateJavaScript("document.getElementById('" + id + "').textContent",
                            [&](auto result, auto) { text = result ? result->text() : ""; });
    EXPECT_TRUE(queue.runUntil([&] { return text.has_value(); }, kPageBound));
    return text.value_or("");
}

TEST(HostWindowReopenE2e, AMicroAppTheHostClosedShowsItsPageEachTimeItIsOpenedAgain) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
    tarvo::testing::TempDirectory data;
    tarvo::testing::TempDirectory catalogueData;
    auto backend = pageServer();
    const std::string pageUrl = backend->baseUrl() + "/pages/classic-1.html";
    serveIdentityAndCatalogue(*backend, catalogueData.path() / "data", pageUrl);

    auto queue = std::make_shared<GLibMainQueue>();
    const facade::StartSettings settings = startSettings(backend->baseUrl(), data.path(), queue);
    appmanagement::DBHelper helper(data.path());
    SDKTarvoApi& api = SDKTarvoApi::shared();
    const facade::InitResult started = api.initSDK(helper, settings);
    ASSERT_TRUE(started.ok()) << started.failure->text();
    std::string failure;
    const auto token = await(*queue, api.login("demo.user", "Secreto123"), failure);
    ASSERT_TRUE(token && *token) << failure;
    const auto list = await(*queue, api.getMyApplications(kDataOrganization), failure);
    ASSERT_TRUE(list && *list) << failure;

    PageReports reports;  // outlives the pages that report to it
    HostWindow window({375, 667, "Reopen test", queue});
    const auto host = window.viewController();
    const auto wrapper = std::make_shared<facade::ActivityWrapper>(host);
    // A point of the window where the page shows its background, below its button.
    const ui::Point background{187, 600};
    for (const int round : {1, 2, 3}) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The host refreshes on the answer, as the quick start does.
        const auto opened = await(*queue, api.openMicroApplication(kApp, wrapper, false), failure);
        window.refresh();
        // The first time the launch configuration comes; later the catalogue holds the app
        // open, and its screen comes after the answer.
        EXPECT_EQ(opened, std::optional<bool>(round == 1)) << failure;
        ASSERT_TRUE(queue->runUntil(
            [&] { return window.openScreens() == Screens{"ViewFrameViewControllerLibrary"}; },
            kPageBound))
            << "the micro-app did not open";

        // No refresh from here on: the page enters the window and shows there.
        const auto page = webViewIn(*host->view()->subviews().back());
        ASSERT_NE(page, nullptr);
        GtkWidget* widget = platform::linux_impl::gtkWidgetOf(*page);
        ASSERT_TRUE(queue->runUntil(
            [&] {
                return gtk_widget_get_parent(widget) == window.widget() &&
                       gtk_widget_get_visible(widget);
            },
            kPageBound))
            << "the page's web view never entered the window";
        std::optional<ui::Image> shot;
        const auto shows = [&](const std::vector<int>& colour) {
            const auto* px =
                &shot->rgba[(static_cast<std::size_t>(background.y) * shot->pixelWidth +
                             static_cast<std::size_t>(background.x)) *
                            4];
            return std::vector<int>{px[0], px[1], px[2]} == colour;
        };
        ASSERT_TRUE(queue->runUntil(
            [&] { return (shot = window.capture()) && shows(kPageBackground); }, kPageBound))
            << "the page never showed in the window";
        writePng("host-window-reopened-" + std::to_string(round) + ".png",
                 platform::makePlatformImageCodec()->encodePng(*shot));

        // The page tells the frame it has loaded; the catalogue holds it open from then on and
        // hands the page its boot information, which greets the user.
        reports.collect(dynamic_cast<WebKitGtkWebView&>(*page));
        const std::size_t mark = reports.all.size();
        page->evaluateJavaScript(std::string("reportLoaded('") + kApp + "')");
        const auto boot = reports.await(*queue, "event", mark);
        ASSERT_TRUE(boot) << "no boot information reached the page";
        EXPECT_EQ(reports.all[*boot].first, "sendBootInformation");
        EXPECT_EQ(textOf(*page, *queue, "greeting").rfind("Hola", 0), 0u);

        // The host closes it: the screen and its page leave the window.
        ASSERT_TRUE(window.closeTopScreen());
        EXPECT_TRUE(window.openScreens().empty());
        EXPECT_EQ(gtk_widget_get_parent(widget), nullptr);
    }
}

}  // namespace
}  // namespace tarvo::e2e

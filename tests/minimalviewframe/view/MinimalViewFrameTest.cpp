// The minimal frame's chrome in a window on a phone with a notch (375 × 812, safe area from 44
// to 778): where the bar, its row and the web view sit with the bar on and off, the row's
// items and actions, the page's five messages, the error page and the lines. PNGs under
// screens/ for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/ui/ScreenFixture.hpp"
#include "minimalviewframe/view/MinimalViewFrame.hpp"
#include "minimalviewframe/view/WebViewImpl.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "viewframe/core/userstory/BaseColor.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"

namespace tarvo::minimalviewframe {
namespace {

namespace ui = platform::ui;
using Lines = std::vector<std::string>;

// The screen as the chrome sees it: a controller that records the page's messages.
struct FrameHost final : ui::ViewController, viewframe::ScriptMessageHandler {
    using ViewController::ViewController;
    // Keeps just the message's name, in arrival order, so a test can compare the whole sequence
    // with the names it posted; the body is dropped.
    void didReceiveScriptMessage(const platform::ScriptMessage& message) override {
        received.push_back(message.name);
    }
    Lines received;
};

// The host's logo: a green band, 120 × 30 points.
ui::Image logoImage() { return ui::Image::filled(240, 60, 40, 170, 90, 255, 2.0); }

// Members initialise in the order they are declared, and later ones use earlier ones: the log
// capture comes first so that it is in place while the rest is built, the page takes the queue,
// the web view wraps the page, and the window and the host take the environment. Moving a member
// above one it uses would hand it something not built yet.
struct MinimalViewFrameTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    std::shared_ptr<ui::ScreenEnvironment> env = [] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        // The error page's address is built on this origin: "/webviewtonative/error.html" is
        // appended to it.
        e->staticFilesOrigin = "https://static.example.test";
        auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
        assets->add("LogoHeaderTarvoPay", logoImage());
        e->assets = assets;
        return e;
    }();
    ui::Window window{env};
    std::shared_ptr<platform::headless::HeadlessWebView> page =
        std::make_shared<platform::headless::HeadlessWebView>(queue);
    // Tests hold both ends of the same web view: this one for its place on the screen, the page
    // inside it for what was loaded, registered and posted.
    std::shared_ptr<ui::WebViewHost> webView = std::make_shared<ui::WebViewHost>(page);
    std::shared_ptr<FrameHost> host = std::make_shared<FrameHost>(*ui::Coder::empty(), env);

    // Builds the frame from the fixture's current members, so a test that needs another
    // environment, page or web view must replace it before this call.
    std::shared_ptr<MinimalViewFrame> frameFor(const std::string& config,
                                                   bool disableTopBar = false) {
        // The host becomes the window's root first, so the frame is built into a view that has the
        // phone's size and safe area. The layout pass comes last because the tests read finished
        // rectangles.
        window.setRootViewController(host);
        auto frame = MinimalViewFrame::create(host, webView, config, disableTopBar);
        window.layoutIfNeeded();
        return frame;
    }

    // Lists the row from left to right. A hidden item stays in the list with a suffix, so a test
    // can tell an item that is hidden from one that was never added.
    static Lines rowOf(const MinimalViewFrame& frame) {
        Lines kinds;
        for (const auto& item : frame.stackView()->arrangedSubviews()) {
            kinds.emplace_back(item->kindName());
            if (item->hidden) kinds.back() += "(hidden)";
        }
        return kinds;
    }
};

// The default configuration's tokens: a no-break space after the second comma.
const std::string kBar =
    "\"topBar\":{\"backgroundColor\":\"RGBA(0.0, 0.0,\u00a00.0, 1.0)/#000000\","
    "\"textStyle\":\"RGBA(1.0, 1.0,\u00a01.0, 1.0)/#ffffff\"}";
// Compared as a whole vector, so the order counts as well as the names. They stand in byte order,
// with the underscore (0x5F) ahead of the lower-case letters.
const Lines kFiveNames = {"_tarvoBridge_", "appLoadFinish", "getpaymentServicesConfig", "minimal",
                          "switchGoBackButton"};

TEST_F(MinimalViewFrameTest, TheBarRunsToTheTopAndItsRowTakesTheFortyFourPointsUnderTheSafeArea) {
    const auto frame = frameFor(R"({"url":"https://apps.example.test/start",)" + kBar + "}");
    // The bar ends at 88: 44 of safe area plus the row's 44. The web view takes the 690 points
    // from there to the safe area's lower edge at 778, not to the screen's edge at 812.
    EXPECT_EQ(webView->frame, (ui::Rect{{0, 88}, {375, 778 - 88}}));
    EXPECT_EQ(frame->topBar()->frame, (ui::Rect{{0, 0}, {375, 88}}));
    // Insets of 8 on the left and 13 on the right leave 375 - 21 = 354 points, and the row spans
    // 44 to 88, clear of the notch.
    EXPECT_EQ(frame->stackView()->frame, (ui::Rect{{8, 44}, {375 - 8 - 13, 44}}));
    EXPECT_EQ(frame->emptyButton()->frame.size, (ui::Size{40, 40}));
    EXPECT_EQ(frame->closeButton()->frame.size, (ui::Size{33, 33}));
    EXPECT_EQ(frame->topBar()->backgroundColor, ui::Color::black());
    EXPECT_EQ(frame->closeButton()->titleColor, (ui::Color{1.0, 1.0, 1.0, 1.0}));
    // The empty button and the back button share the left slot: one shows while the other is
    // hidden, so the row keeps three visible items.
    EXPECT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "ImageView", "Button"}));
    ASSERT_TRUE(frame->titleView()->image);
    EXPECT_EQ(frame->titleView()->image->pixelWidth, 240);
    EXPECT_EQ(frame->titleView()->contentMode, ui::ContentMode::ScaleAspectFit);
    EXPECT_FALSE(frame->titleView()->userInteractionEnabled);
    // These are the pixels of the decoded pictures, unrelated to the 40 and 33 point button sizes
    // above.
    EXPECT_EQ(frame->back64ToImage().pixelWidth, 45);
    EXPECT_EQ(frame->close64ToImage().pixelWidth, 256);
    EXPECT_EQ(frame->goBackButton()->targets().front().selector, "minimalGoBackAction:");
    EXPECT_EQ(frame->closeButton()->targets().front().selector, "minimalCloseAction:");
    EXPECT_EQ(frame->closeButton()->contentEdgeInsets, (ui::EdgeInsets{10, 10, 10, 10}));
    EXPECT_TRUE(frame->emptyButton()->targets().empty());

    // The page is requested before JavaScript and the handlers, and the construction logs no
    // line of the classic frame.
    EXPECT_EQ(page->loadedUrls(), Lines{"https://apps.example.test/start"});
    EXPECT_EQ(page->scriptMessageHandlerNames(), kFiveNames);
    EXPECT_TRUE(page->javaScriptEnabled());
    EXPECT_TRUE(page->javaScriptCanOpenWindowsAutomatically());
    // The whole log is compared, so one extra line fails the test. The address must appear in its
    // hidden form, not as plain text.
    EXPECT_EQ(log->lines(), (Lines{"#### WebViewPresenter init...",
                                   "#### checkAndLoadUrlOnWebView " + platform::headless::hidden("https://apps.example.test/start"),
                                   "loadWebViewSettings"}));
    // A post returns true when a handler has that name. The queue is then run until idle before
    // the host's list is read.
    for (const auto& name : kFiveNames) EXPECT_TRUE(page->postMessage(name, platform::JsValue::null()));
    queue.runUntilIdle();
    EXPECT_EQ(host->received, kFiveNames);
    ui::testing::writePng(window, "minimal_frame_bar");

    frame->switchGoBackButton(true);
    // The hidden flags change at once, without a layout pass; the pass below is for the picture.
    EXPECT_EQ(rowOf(*frame), (Lines{"Button(hidden)", "Button", "ImageView", "Button"}));
    window.layoutIfNeeded();
    ui::testing::writePng(window, "minimal_frame_bar_back");
    frame->switchGoBackButton(false);
    EXPECT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "ImageView", "Button"}));
}

TEST_F(MinimalViewFrameTest, WithoutTheBarTheWebViewCoversTheWholeViewAndNoBarExists) {
    // The configuration still carries bar tokens, so this shows that the flag wins over them.
    const auto frame = frameFor(R"({"url":"https://apps.example.test/",)" + kBar + "}", true);
    EXPECT_EQ(webView->frame, (ui::Rect{{0, 0}, {375, 812}}));
    // The bar object still exists and can be asked for, but it was never put into a view.
    EXPECT_FALSE(frame->topBar()->superview());
    EXPECT_TRUE(frame->stackView()->arrangedSubviews().empty());
    EXPECT_FALSE(frame->titleView()->image);
    EXPECT_EQ(page->scriptMessageHandlerNames(), kFiveNames);
    // Switching must work without a bar too: the flags change although the row is empty.
    frame->switchGoBackButton(true);
    EXPECT_TRUE(frame->emptyButton()->hidden);
    ui::testing::writePng(window, "minimal_frame_no_bar");
}

TEST_F(MinimalViewFrameTest, ABarWithoutTokensIsBlackAndAHostWithoutLogoLeavesTheSlotEmpty) {
    // Swapped before the frame is built, so the logo lookup finds nothing; the image view still
    // takes its place in the row.
    env->assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
    const auto frame = frameFor(R"({"url":"https://apps.example.test/"})");
    EXPECT_EQ(frame->topBar()->backgroundColor, ui::Color::black());
    EXPECT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "ImageView", "Button"}));
    EXPECT_FALSE(frame->titleView()->image);
}

TEST_F(MinimalViewFrameTest, NoUrlOrARefusedOneLoadsTheErrorPage) {
    for (const std::string url : {"", "not a url"}) {
        SCOPED_TRACE(url);
        // A fresh page for each address, since loads add up in a page's list. The web view must be
        // rebuilt with it, or the frame would still load into the old page.
        page = std::make_shared<platform::headless::HeadlessWebView>(queue);
        webView = std::make_shared<ui::WebViewHost>(page);
        frameFor(R"({"url":")" + url + "\"}");
        EXPECT_EQ(page->loadedUrls(),
                  Lines{"https://static.example.test/webviewtonative/error.html"});
        EXPECT_EQ(page->scriptMessageHandlerNames(), kFiveNames);
    }
}

// The way out stays without a page and without a static-files origin: the bar, its close
// button and the five handlers, nothing loaded, one line instead of a failure.
TEST_F(MinimalViewFrameTest, WithNoPageAndNoOriginTheBarAndItsCloseButtonStillShow) {
    // With the origin empty and no url in the configuration, neither the page nor the error page
    // has an address.
    env->staticFilesOrigin = "";
    const auto frame = frameFor("{" + kBar + "}");
    EXPECT_FALSE(ui::testing::writePng(window, "minimal_frame_no_page_no_origin").empty());
    EXPECT_TRUE(page->loadedUrls().empty());
    EXPECT_EQ(page->scriptMessageHandlerNames(), kFiveNames);
    EXPECT_FALSE(frame->closeButton()->hidden);
    EXPECT_NE(frame->topBar()->superview(), nullptr);
    // A width above zero shows that layout reached the button, not just that it was created.
    EXPECT_GT(frame->closeButton()->frame.size.width, 0.0);
    EXPECT_TRUE(log->contains("no staticFilesOrigin setting, so no error page either"));
    const Lines lines = log->lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "null"), 0);
    // An assertion rather than an expectation, so the test stops before indexing an empty list.
    ASSERT_EQ(frame->closeButton()->targets().size(), 1U);
    EXPECT_EQ(frame->closeButton()->targets()[0].selector, "minimalCloseAction:");
}

// An empty string differs from a configuration without a url: the web view is added to the host's
// view, but it gets no constraints, handlers or error page.
TEST_F(MinimalViewFrameTest, AnEmptyConfigurationLoadsNothingAndLaysNothingOut) {
    const auto frame = frameFor("");
    EXPECT_EQ(webView->superview(), host->view().get());
    EXPECT_TRUE(webView->translatesAutoresizingMaskIntoConstraints);
    EXPECT_FALSE(frame->topBar()->superview());
    EXPECT_TRUE(page->loadedUrls().empty());
    EXPECT_TRUE(page->scriptMessageHandlerNames().empty());
}

TEST_F(MinimalViewFrameTest, TheWebViewSideKeepsTheConfiguredUrlAndOnlyLogsClearing) {
    viewframe::Configuration config;
    WebViewImpl impl(page, host, config, "https://static.example.test");
    // Drops the lines logged while the object was built, so the comparison below sees the two
    // clearing calls alone.
    log.log().clear();
    EXPECT_EQ(impl.getUrl(), "");
    impl.clearCache();
    impl.clearHistory();
    EXPECT_EQ(log->lines(), (Lines{"clearCache", "clearHistory"}));
    // The single load dates from construction with an empty configuration. Clearing added none,
    // and getUrl gave the configured empty address, not the error page's.
    EXPECT_EQ(page->loadedUrls(), Lines{"https://static.example.test/webviewtonative/error.html"});
}

}  // namespace
}  // namespace tarvo::minimalviewframe

// The chrome in a window on a phone with a notch: what each configuration puts on screen,
// where, and the lines; PNGs under screens/ for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform/ThreadNotingCodec.hpp"
#include "../platform/ui/ScreenFixture.hpp"
#include "../platform/ui/TextFit.hpp"
#include "FrameDoubles.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/Label.hpp"
#include "viewframe/core/userstory/BaseColor.hpp"
#include "viewframe/imagenative/Base64.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"
#include "viewframe/view/ChromeImages.hpp"
#include "viewframe/view/ViewFrame.hpp"

namespace tarvo::viewframe {
namespace {

namespace ui = platform::ui;
using Lines = std::vector<std::string>;

// A host that is both a view controller and a script message handler. ViewFrame sets up its bar
// and page only for such a host, as the test with a plain ViewController shows; the messages
// themselves play no part here, so the handler does nothing.
struct FrameHost final : ui::ViewController, ScriptMessageHandler {
    using ViewController::ViewController;
    void didReceiveScriptMessage(const platform::ScriptMessage&) override {}
};

// Holds one phone window, one page and the log of a test. The log capture comes first, so it is
// already listening while the other members are built and is destroyed after them. The environment
// is shared and can be changed, which lets a test put in its own main queue or codec before it
// makes a frame. Frames take the current webView member, so a test that makes a second frame with
// a page of its own replaces page and webView first.
struct ViewFrameTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    std::shared_ptr<ui::ScreenEnvironment> env = [] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        e->staticFilesOrigin = "https://static.example.test";
        return e;
    }();
    ui::Window window{env};
    std::shared_ptr<platform::headless::HeadlessWebView> page =
        std::make_shared<platform::headless::HeadlessWebView>(queue);
    std::shared_ptr<ui::WebViewHost> webView = std::make_shared<ui::WebViewHost>(page);

    // The host becomes the window's root before the frame is created on it, and layout is forced
    // afterwards because the tests read positions straight away.
    std::shared_ptr<ViewFrame> frameFor(const std::shared_ptr<ui::ViewController>& host,
                                        const std::string& config, bool disableTopBar = false) {
        window.setRootViewController(host);
        auto frame = ViewFrame::create(host, webView, config, disableTopBar);
        window.layoutIfNeeded();
        return frame;
    }
    std::shared_ptr<ViewFrame> frameFor(const std::string& config, bool disableTopBar = false) {
        return frameFor(std::make_shared<FrameHost>(*ui::Coder::empty(), env), config,
                        disableTopBar);
    }

    // Lists the row's items by kind, in order. A hidden item stays in the arranged list, so it is
    // marked instead of left out: a button that is switched off reads "Button(hidden)".
    static std::vector<std::string> rowOf(const ViewFrame& frame) {
        std::vector<std::string> kinds;
        for (const auto& item : frame.stackView()->arrangedSubviews()) {
            kinds.emplace_back(item->kindName());
            if (item->hidden) kinds.back() += "(hidden)";
        }
        return kinds;
    }
};

// A member of a JSON object without the outer braces, so that each test can join it to other keys.
// Its text colour is white, which matters to the title check below.
const std::string kBar =
    R"("topBar":{"backgroundColor":"RGBA(0.1, 0.4, 0.8, 1.0)/#1a66cc","textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff","titleText":"Mi app"})";

TEST_F(ViewFrameTest, TheBarSitsAboveTheWebViewWithTitleAndTheGoBackSwitch) {
    const auto frame = frameFor(R"({"url":"https://apps.example.test/",)" + kBar + "}");
    // Notch: safe area from 44 to 812 - 34.
    EXPECT_EQ(webView->frame, (ui::Rect{{0, 94}, {375, 812 - 34 - 94}}));
    // The bar's background starts at 0, behind the notch, while the row of controls starts below
    // it at 44 with 28 points free on either side.
    EXPECT_EQ(frame->topBar()->frame, (ui::Rect{{0, 0}, {375, 94}}));
    EXPECT_EQ(frame->stackView()->frame, (ui::Rect{{28, 44}, {375 - 56, 50}}));
    EXPECT_EQ(frame->closeButton()->frame.size, (ui::Size{13, 13}));
    EXPECT_EQ(frame->emptyButton()->frame.size, (ui::Size{20, 20}));
    EXPECT_EQ(frame->topBar()->backgroundColor,
              BaseColor::colorOf("RGBA(0.1, 0.4, 0.8, 1.0)/#1a66cc"));
    // The first two buttons take turns: one of them is hidden at any moment checked here, and
    // switching the go-back button on or off swaps them.
    EXPECT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "Label", "Button"}));
    const auto title =
        std::dynamic_pointer_cast<ui::Label>(frame->stackView()->arrangedSubviews()[2]);
    EXPECT_EQ(title->text, "Mi app");
    // The title is black although the configuration asks for white: the text style does not reach
    // the label.
    EXPECT_EQ(title->textColor, ui::Color::black());
    EXPECT_EQ(frame->back64ToImage().pixelWidth, 45);
    EXPECT_EQ(frame->close64ToImage().pixelWidth, 256);
    EXPECT_EQ(frame->goBackButton()->targets().front().selector, "viewFrameGoBackAction:");
    EXPECT_EQ(frame->closeButton()->targets().front().selector, "viewFrameCloseAction:");
    EXPECT_EQ(page->loadedUrls(), Lines{"https://apps.example.test/"});
    EXPECT_TRUE(log->lines().back().starts_with("#### ViewFrame init castedUIViewController "));
    ui::testing::writePng(window, "classic_frame_title");

    // Dropping the set-up's lines leaves just those of the four calls that follow.
    log.log().clear();
    frame->switchGoBackButton(true);
    EXPECT_EQ(rowOf(*frame), (Lines{"Button(hidden)", "Button", "Label", "Button"}));
    frame->switchGoBackButton(false);
    EXPECT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "Label", "Button"}));
    frame->hideSplashScreen();
    frame->showSplashScreen();
    EXPECT_EQ(log->lines(), (Lines{"#### IOS switchGoBackButton", "#### IOS switchGoBackButton",
                                   "hide splashScreen...", "show splashScreen..."}));
    // The title is on screen by now, yet bvTitle is still unset and reading it fails.
    EXPECT_EQ(testing::failureOf([&] { frame->bvTitle(); }),
              "UninitializedPropertyAccessException: lateinit property bvTitle has not been "
              "initialized");
}

TEST_F(ViewFrameTest, ALogoTakesTheTitlesPlaceAndABadOneLeavesAnEmptyImageView) {
    // The logo borrows the picture of the back button, which is why its width is 45 again.
    const auto frame = frameFor(R"({"icon":"data:image/png;base64,)" + std::string(kBack64Image) +
                                R"(",)" + kBar + "}");
    EXPECT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "ImageView", "Button"}));
    const auto logo =
        std::dynamic_pointer_cast<ui::ImageView>(frame->stackView()->arrangedSubviews()[2]);
    // Stops here if the cast or the image is missing, since the next line dereferences both.
    ASSERT_TRUE(logo && logo->image);
    EXPECT_EQ(logo->image->pixelWidth, 45);
    ui::testing::writePng(window, "classic_frame_logo");

    log.log().clear();
    // The second frame needs a page and web view of its own; the first frame still holds the
    // earlier ones.
    page = std::make_shared<platform::headless::HeadlessWebView>(queue);
    webView = std::make_shared<ui::WebViewHost>(page);
    const auto bad = frameFor(R"({"icon":"!!!",)" + kBar + "}");
    ASSERT_EQ(rowOf(*bad), (Lines{"Button", "Button(hidden)", "ImageView", "Button"}));
    // A logo that cannot be decoded still takes the title's place: the view is there, without a
    // picture.
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(bad->stackView()->arrangedSubviews()[2])
                     ->image);
    const Lines lines = log->lines();
    // Counted instead of compared as a whole, because other set-up lines may surround it; a second
    // report of the same failure would show.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#### Exception null"), 1);
}

TEST_F(ViewFrameTest, ALogoOfAnySizeIsDecodedOffTheMainThreadAndShownWhenReady) {
    // This queue, separate from the one the pages use, advances only when the test runs it. It has
    // to be in the environment before a frame is created.
    const auto mainQueue = std::make_shared<platform::headless::ManualMainQueue>();
    env->mainQueue = mainQueue;
    // Notes which thread decoded a picture of a given width. The widths 24 and 1100 differ from
    // each other and from the bar's own 45 and 256, so each logo's decode can be told apart.
    const auto codec = std::make_shared<tarvo::testing::ThreadNotingCodec>();
    env->imageCodec = codec;
    // An icon's size and one of more pixels than any icon: neither holds the set-up, which
    // returns before either is decoded; each is shown once its decode ends.
    const struct {
        int width, height;
        const char* screen;
    } logos[] = {{24, 12, "classic_frame_small_logo"}, {1100, 1000, "classic_frame_large_logo"}};
    for (const auto& l : logos) {
        const std::string file =
            env->imageCodec->encodePng(ui::Image::filled(l.width, l.height, 40, 170, 90));
        page = std::make_shared<platform::headless::HeadlessWebView>(queue);
        webView = std::make_shared<ui::WebViewHost>(page);
        const auto frame = frameFor(R"({"icon":")" + encodeBase64(file) + R"(",)" + kBar + "}");
        ASSERT_EQ(rowOf(*frame), (Lines{"Button", "Button(hidden)", "ImageView", "Button"}));
        const auto logo =
            std::dynamic_pointer_cast<ui::ImageView>(frame->stackView()->arrangedSubviews()[2]);
        // The main queue has not been run since the set-up, so a picture here would mean that the
        // set-up had waited for the decode.
        EXPECT_FALSE(logo->image) << l.width;
        // Returns as soon as the picture is there; the sixty seconds only bound a decode that does
        // not end.
        ASSERT_TRUE(mainQueue->runUntil([&] { return logo->image != nullptr; },
                                        std::chrono::seconds(60)));
        EXPECT_EQ(logo->image->pixelWidth, l.width);
        const auto threads = codec->threadsDecoding(static_cast<std::uint32_t>(l.width));
        // Exactly one decode per logo; the assertion also guards the index below.
        ASSERT_EQ(threads.size(), 1u) << l.width;
        EXPECT_NE(threads[0], std::this_thread::get_id()) << l.width;
        // The picture arrived after the first layout, so the window is laid out again before it is
        // drawn to the file.
        window.layoutIfNeeded();
        ui::testing::writePng(window, l.screen);
    }

    // One that declares 20000 x 20000 pixels is refused from its header: the view stays empty.
    log.log().clear();
    std::string huge = env->imageCodec->encodePng(ui::Image::filled(4, 4, 1, 2, 3));
    // In a PNG the width and height are two big-endian numbers of four bytes starting at byte 16;
    // 0x4e20 is 20000. The length 8 is given because the literal contains zero bytes and would
    // otherwise end at the first. At four bytes a pixel such a picture would need 1.6 GB.
    huge.replace(16, 8, std::string("\0\0\x4e\x20\0\0\x4e\x20", 8));
    page = std::make_shared<platform::headless::HeadlessWebView>(queue);
    webView = std::make_shared<ui::WebViewHost>(page);
    const auto refused = frameFor(R"({"icon":")" + encodeBase64(huge) + R"(",)" + kBar + "}");
    // No picture will come, so the wait is for the logged failure instead.
    ASSERT_TRUE(mainQueue->runUntil([&] { return log->contains("#### Exception null"); },
                                    std::chrono::seconds(60)));
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(
                     refused->stackView()->arrangedSubviews()[2])
                     ->image);
}

TEST_F(ViewFrameTest, WithoutTheBarTheWebViewFillsTheWholeRootView) {
    const auto frame = frameFor(R"({"url":"https://apps.example.test/",)" + kBar + "}", true);
    // With the bar disabled the safe area is ignored too: the web view covers the full 812 points
    // of height.
    EXPECT_EQ(webView->frame, (ui::Rect{{0, 0}, {375, 812}}));
    // The bar object still exists and can be asked for; it is just not attached to a view, and its
    // row is empty.
    EXPECT_FALSE(frame->topBar()->superview());
    EXPECT_TRUE(frame->stackView()->arrangedSubviews().empty());
    // The switch may be called on a frame without a bar.
    frame->switchGoBackButton(true);
    ui::testing::writePng(window, "classic_frame_no_bar");
}

TEST_F(ViewFrameTest, NoConfigurationOrAHostThatHandlesNoMessagesLeavesTheFrameBare) {
    // An empty text counts as no configuration, unlike "{}": the web view is still placed in the
    // host's view, but no page is loaded and dConfig stays unset.
    const auto empty = frameFor("");
    EXPECT_EQ(webView->superview(), empty->uiViewController()->view().get());
    EXPECT_FALSE(empty->topBar()->superview());
    EXPECT_TRUE(page->loadedUrls().empty());
    EXPECT_EQ(testing::failureOf([&] { empty->dConfig(); }),
              "UninitializedPropertyAccessException: lateinit property dConfig has not been "
              "initialized");

    // The check below reads the first line, which must come from the second frame and not from the
    // one above.
    log.log().clear();
    // "{}" is a readable configuration, so what leaves this frame bare is the host alone.
    const auto plain =
        frameFor(std::make_shared<ui::ViewController>(*ui::Coder::empty(), env), "{}");
    EXPECT_FALSE(plain->topBar()->superview());
    EXPECT_TRUE(page->loadedUrls().empty());
    EXPECT_EQ(log->lines().front(),
              "the hosting controller does not handle the page's script messages");
}

// The bar's title and buttons stay inside their places on narrow and wide phones, with a
// catalogue's longer title.
TEST(ViewFrameFit, TheBarsTextsStayInsideTheirControlsOnNarrowAndWidePhones) {
    for (const auto& phone : ui::testing::narrowAndWidePhones()) {
        const std::string size = ui::testing::sizeName(phone);
        SCOPED_TRACE(size);
        // This test has no fixture, so each phone gets its own queue, environment and window; the
        // trace above names the phone in a failure.
        platform::headless::ManualMainQueue queue;
        auto env = ui::testing::environmentFor(phone);
        ui::Window window{env};
        std::shared_ptr<ui::ViewController> host =
            std::make_shared<FrameHost>(*ui::Coder::empty(), env);
        window.setRootViewController(host);
        auto webView = std::make_shared<ui::WebViewHost>(
            std::make_shared<platform::headless::HeadlessWebView>(queue));
        std::string bar = kBar;
        // The 6 is the length of "Mi app"; the longer title goes into the JSON text itself.
        bar.replace(bar.find("Mi app"), 6, "Pago de servicios");
        const auto frame = ViewFrame::create(
            host, webView, R"({"url":"https://apps.example.test/",)" + bar + "}", false);
        // Comparing with an empty list makes a failure print the texts that do not fit.
        EXPECT_EQ(ui::testing::textsOutsideTheirControls(window, *host->view()),
                  std::vector<std::string>{});
        EXPECT_FALSE(ui::testing::writePng(window, "classic_frame_title_" + size).empty());
    }
}

}  // namespace
}  // namespace tarvo::viewframe

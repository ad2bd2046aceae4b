// The minimal frame as a host builds it on a screen of its own (facade::makeFrameScreen,
// SDKTMinimalViewFrame), on a phone with a notch: the page and its messages reach the host's
// handlers (its own origin and main frame only), the host answers the page with escaped
// arguments, the bar's buttons reach the handlers through a click
// at the place the handles report, a screen that cannot host the frame fails the construction,
// and the properties read and write the frame the library's screens use. PNG under screens/.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/ui/ScreenFixture.hpp"
#include "facade/ScreenFactories.hpp"
#include "minimalviewframe/view/MinimalChromeImages.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "sdktarvo/MinimalViewFrame.hpp"
#include "viewframe/adapter/ConfigurationImpl.hpp"

namespace tarvo::minimalviewframe {
namespace {

namespace ui = platform::ui;
using Lines = std::vector<std::string>;

// The fixture puts an SDKTMinimalViewFrame on a facade screen over a host controller and records
// handler calls in one list. Page messages enter through the headless page, wait in the manual
// queue until it is run, and come out as lines of that list. Button clicks skip the queue: they
// hit the window at the place an item reports, so a layout must follow a change to the bar before
// the next click. Other tests build the frame directly, to try throwing handlers and refused
// screens, or drop the screen to see what the frame does without it.
const std::string kPage = "https://apps.example.test/start";
// kPage must stay defined above this, since objects of one file are initialised in the order they
// are written. The ")" inside a colour is followed by "/", so it does not end the raw string; a
// colour ending in )" would need a delimiter.
const std::string kConfig =
    R"({"url":")" + kPage +
    R"(","topBar":{"backgroundColor":"RGBA(0.1, 0.2, 0.5, 1.0)/#1a3380",)"
    R"("textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff"}})";

// The origin is added to half the size, so it works for a frame anywhere in the window: one at (0,
// 88) of 375 by 690 has its centre at (187.5, 433).
ui::Point centreOf(const ui::Rect& frame) {
    return {frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2};
}

// Member order matters: destruction runs backwards, so the screen, host and window go before the
// environment, and that before the queue and page its lambdas refer to. The log is first, so it is
// there for everything built after it.
struct ExportedMinimalViewFrameTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    // Null until a web view is made, and replaced by each later one, so a test sees the newest
    // page.
    std::shared_ptr<platform::headless::HeadlessWebView> page;
    // The lambda is called at once to fill the member. The web view maker inside keeps this, so it
    // must not be called after the fixture is gone.
    std::shared_ptr<ui::ScreenEnvironment> env = [this] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        e->staticFilesOrigin = "https://static.example.test";
        auto assets = std::make_shared<platform::headless::InMemoryAssetProvider>();
        // The first number is the width in pixels, which the properties test reads back as 240
        // from the title view.
        assets->add("LogoHeaderTarvoPay", ui::Image::filled(240, 60, 40, 170, 90, 255, 2.0));
        e->assets = assets;
        e->makeWebView = [this] {
            page = std::make_shared<platform::headless::HeadlessWebView>(queue);
            return page;
        };
        return e;
    }();
    ui::Window window{env};
    std::shared_ptr<ui::ViewController> host =
        std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
    // One entry per handler call, in order of arrival: "name body" for a message, "back" or
    // "close" for a button.
    Lines heard;
    std::shared_ptr<ui::ViewController> screen;

    ExportedMinimalViewFrameTest() { window.setRootViewController(host); }

    // The host's screen over its controller's view, as HostWindow::show puts it.
    std::unique_ptr<SDKTMinimalViewFrame> frameOnOwnScreen(const std::string& config,
                                                           bool disableTopBar = false) {
        // The screen is kept in the fixture because the frame does not keep it alive: once the
        // test lets it go, the frame's uiViewController is null.
        screen = facade::makeFrameScreen(
            host, {.onScriptMessage =
                       [this](const std::string& name, const std::string& body) {
                           heard.push_back(name + " " + body);
                       },
                   .onGoBack = [this] { heard.emplace_back("back"); },
                   .onClose = [this] { heard.emplace_back("close"); }});
        host->view()->addSubview(screen->view());
        auto frame = std::make_unique<SDKTMinimalViewFrame>(screen, facade::makeWebView(screen),
                                                            config, disableTopBar);
        // Items have their place in the window only after a layout, and click depends on it.
        window.layoutIfNeeded();
        return frame;
    }

    // The tap goes to whatever button the window finds at that point, which need not be the item
    // itself. That makes it a test of what is on top. It is false when no button is there or the
    // tap is refused.
    bool click(const BarItem& item) {
        const auto button = window.buttonAt(centreOf(item.frameInWindow()));
        return button && button->tap();
    }
};

TEST_F(ExportedMinimalViewFrameTest, TheHostsScreenHearsItsOwnPageAndTheBarsButtons) {
    const auto frame = frameOnOwnScreen(kConfig);
    EXPECT_EQ(screen->className(), "HostFrameScreen");
    EXPECT_EQ(page->loadedUrls(), Lines{kPage});
    EXPECT_EQ(frame->webView()->webView(), page);
    // The page starts under the bar at 88 and ends at 778, which leaves 34 of the 812 points free
    // at the bottom.
    EXPECT_EQ(frame->webView()->frame, (ui::Rect{{0, 88}, {375, 778 - 88}}));

    page->postMessage("appLoadFinish", platform::JsValue::string("app-recargas"));
    // Handlers take the body as text, so this boolean is heard as "true".
    page->postMessage("switchGoBackButton", platform::JsValue::boolean(true));
    // The bridge belongs to the page: a subframe or another origin is not heard.
    page->postMessage("_tarvoBridge_", platform::JsValue::string("{}"),
                      {.mainFrame = false, .origin = "https://apps.example.test"});
    // This message differs from an accepted one by origin alone, and the one before it by frame
    // alone, so each condition is proved separately.
    page->postMessage("_tarvoBridge_", platform::JsValue::string("{}"),
                      {.mainFrame = true, .origin = "https://evil.example.test"});
    // Nothing is delivered before the queue runs. Running it also gives the two refused messages
    // their chance to be heard before the list is compared.
    queue.runUntilIdle();
    EXPECT_EQ(heard, (Lines{"appLoadFinish app-recargas", "switchGoBackButton true"}));
    heard.clear();

    // The host answers its page; every argument arrives as the text it was. Whether the
    // function is the page's own is checked in the page (the WebKit end-to-end tests).
    facade::callPageFunction(frame->webView(), "executeReturnOperationSuccess",
                             {"demo-1", "it's \"ok\"\n</script>"});
    EXPECT_NE(page->evaluatedScripts().back().find(
                  R"(executeReturnOperationSuccess, ['demo-1', 'it\'s "ok"\n</script>']);)"),
              std::string::npos)
        << page->evaluatedScripts().back();
    // A name must be identifiers joined by single dots. These break that by a call, an empty part,
    // a leading digit, an ending dot, a space, a no-break space, a line separator or a byte that
    // is not UTF-8.
    for (const std::string name :
         {"alert('x')//", "a..b", "1a", "", "window.ok.", "a b", "ñ\u00a0x", "a\u2028b", "a\xff"}) {
        EXPECT_THROW(facade::callPageFunction(frame->webView(), name, {}), foundation::Failure)
            << name;
    }
    // Counted after the refused names, so the four scripts expected below come from the accepted
    // names alone.
    const auto scripts = page->evaluatedScripts().size();
    // Allowed are $, _ and digits after the first character, letters outside ASCII, and a reserved
    // word such as delete after a dot.
    for (const std::string name : {"window.$tarvo_1.answer", "ñ", "函数.ñ", "page.delete"}) {
        EXPECT_NO_THROW(facade::callPageFunction(frame->webView(), name, {})) << name;
    }
    EXPECT_EQ(page->evaluatedScripts().size(), scripts + 4);

    // The back arrow is hidden at first: a click there reaches the placeholder, which sends
    // nothing.
    EXPECT_TRUE(frame->goBackButton().hidden());
    EXPECT_TRUE(click(frame->emptyButton()));
    EXPECT_TRUE(click(frame->closeButton()));
    frame->switchGoBackButton(true);
    // The arrow has just replaced the placeholder, so the row is laid out again before its place
    // is read.
    window.layoutIfNeeded();
    EXPECT_TRUE(click(frame->goBackButton()));
    // The close click came first, and the placeholder's click before it added no entry.
    EXPECT_EQ(heard, (Lines{"close", "back"}));
    EXPECT_EQ(frame->goBackButton().action(), "minimalGoBackAction:");
    EXPECT_EQ(frame->closeButton().action(), "minimalCloseAction:");
    EXPECT_EQ(frame->emptyButton().action(), "");
    ui::testing::writePng(window, "minimal_frame_host_screen");
}

TEST_F(ExportedMinimalViewFrameTest, WhatAHandlerThrowsIsAnErrorLineAndGoesNoFurther) {
    screen = facade::makeFrameScreen(
        host, {.onScriptMessage = [](const std::string&, const std::string&) {
                   throw std::runtime_error("host handler");
               },
               .onGoBack = {},
               .onClose = [] { throw std::runtime_error("host close"); }});
    host->view()->addSubview(screen->view());
    SDKTMinimalViewFrame frame(screen, facade::makeWebView(screen), kConfig, false);
    window.layoutIfNeeded();
    // Entries written while the frame was built are left out, so the count covers only what the
    // handlers cause.
    const std::size_t before = log->entries().size();
    page->postMessage("minimal", platform::JsValue::string("{}"));
    // The message handler throws while the queue runs, not inside postMessage, so this is the call
    // that must stay quiet.
    EXPECT_NO_THROW(queue.runUntilIdle());
    EXPECT_NO_THROW(click(frame.closeButton()));
    // Without a handler the back arrow's action is ignored.
    frame.switchGoBackButton(true);
    window.layoutIfNeeded();
    // Calling an empty std::function would throw. The tap still succeeds here and must add no
    // error line.
    EXPECT_TRUE(click(frame.goBackButton()));
    std::size_t errors = 0;
    const auto entries = log->entries();
    for (std::size_t i = before; i < entries.size(); ++i) {
        if (entries[i].first == platform::LogLevel::error) ++errors;
    }
    // One error for the message handler and one for the close handler.
    EXPECT_EQ(errors, 2u) << ::testing::PrintToString(log->lines());
}

TEST_F(ExportedMinimalViewFrameTest, AScreenThatCannotHostTheFrameFailsTheConstruction) {
    // This web view is valid, so the failure of the first build below can only come from the
    // controller.
    const auto web = facade::makeWebView(host);
    // Returns the failure's type name, or "nothing" when the build succeeds. An exception of
    // another type is not caught and fails the test.
    const auto failureOf = [](const std::function<void()>& build) -> std::string {
        try {
            build();
        } catch (const foundation::Failure& failure) {
            return failure.typeName();
        }
        return "nothing";
    };
    // The host's own controller handles no page messages.
    EXPECT_EQ(failureOf([&] { SDKTMinimalViewFrame(host, web, kConfig, false); }),
              "ClassCastException");
    // The refusal must come before the page is loaded, or the web view would be left showing a
    // page without a frame.
    EXPECT_TRUE(page->loadedUrls().empty());
    EXPECT_EQ(failureOf([&] { SDKTMinimalViewFrame(nullptr, web, kConfig, false); }),
              "NullPointerException");
    // The host is unsuitable here too, yet the failure named is the missing web view's, so that
    // check comes before the one on the controller's type.
    EXPECT_EQ(failureOf([&] { SDKTMinimalViewFrame(host, nullptr, kConfig, false); }),
              "IllegalArgumentException");
    EXPECT_EQ(failureOf([&] { facade::makeFrameScreen(nullptr, {}); }),
              "IllegalArgumentException");
    EXPECT_EQ(failureOf([&] { facade::makeWebView(nullptr); }), "IllegalArgumentException");
}

TEST_F(ExportedMinimalViewFrameTest, ThePropertiesReadAndWriteTheFrame) {
    const auto frame = frameOnOwnScreen(kConfig);
    EXPECT_EQ(frame->uiViewController(), screen);
    EXPECT_EQ(frame->xonfigData(), kConfig);
    EXPECT_FALSE(frame->disableTopBar());
    // Reading the title before it is set throws instead of giving an empty text.
    EXPECT_THROW(frame->bvTitle(), foundation::Failure);
    frame->setBvTitle("Recargas");
    frame->setBvUrl(kPage);
    EXPECT_EQ(frame->bvTitle(), "Recargas");
    EXPECT_EQ(frame->bvUrl(), kPage);

    ASSERT_TRUE(frame->presenter());
    struct OwnPresenter final : SDKTOVMABBViewFramePresenterInterface {
        bool getParsedActivityConfig() override { return true; }
        bool getViewFrameData(const std::string&) override { return true; }
    };
    // The test keeps its own pointer so that it can check the frame returns this very object, not
    // a copy.
    const auto own = std::make_shared<OwnPresenter>();
    frame->setPresenter(own);
    EXPECT_EQ(frame->presenter(), own);

    EXPECT_EQ(frame->back64Image(), kMinimalBack64Image);
    EXPECT_EQ(frame->close64Image(), kMinimalClose64Image);
    EXPECT_EQ(frame->back64ToImage().pixelWidth, 45);
    EXPECT_EQ(frame->close64ToImage().pixelWidth, 256);
    EXPECT_EQ(frame->goBackButton().image()->pixelWidth, 45);
    // The placeholder only holds the arrow's place, so it has no picture.
    EXPECT_FALSE(frame->emptyButton().image());

    ASSERT_TRUE(frame->titleView().image());
    EXPECT_EQ(frame->titleView().image()->pixelWidth, 240);
    frame->titleView().setImage(ui::Image::filled(100, 40, 200, 40, 40, 255, 2.0));
    EXPECT_EQ(frame->titleView().image()->pixelWidth, 100);
    // A hidden close cross leaves the row.
    frame->closeButton().setHidden(true);
    window.layoutIfNeeded();
    EXPECT_TRUE(frame->closeButton().hidden());
    // The result is not checked, because what lies at that place now is not the point; only the
    // silence of the handlers is.
    click(frame->closeButton());
    EXPECT_TRUE(heard.empty());
}

TEST_F(ExportedMinimalViewFrameTest, AfterAnEmptyConfigurationTheHostDrivesTheFrameViewItself) {
    const auto frame = frameOnOwnScreen("");
    EXPECT_TRUE(page->loadedUrls().empty());
    // No configuration was read, so asking for it throws until setActivityConfig supplies one.
    EXPECT_THROW(frame->dConfig(), foundation::Failure);

    SDKTOVMABBBaseViewFrameInterface& view = *frame;
    viewframe::ConfigurationImpl config;
    config.url = kPage;
    // The configuration goes in before the components are mounted; together the two calls do what
    // the constructor does when it is given a text, and the page loads once.
    EXPECT_TRUE(view.setActivityConfig(config));
    EXPECT_TRUE(view.mountComponents());
    window.layoutIfNeeded();
    EXPECT_EQ(page->loadedUrls(), Lines{kPage});
    EXPECT_EQ(frame->dConfig().url, kPage);
    // The same place as when the frame is built from a text, so both ways give one layout.
    EXPECT_EQ(frame->webView()->frame, (ui::Rect{{0, 88}, {375, 778 - 88}}));
    view.setBvTitle("Recargas");
    EXPECT_EQ(frame->bvTitle(), "Recargas");
    EXPECT_TRUE(click(frame->closeButton()));
    EXPECT_EQ(heard, Lines{"close"});

    // Once the host has let its screen go, the frame builds nothing more.
    screen->view()->removeFromSuperview();
    // With the view already out of the host's, this drops the last owner of the screen, and the
    // frame's pointer to it becomes null.
    screen.reset();
    EXPECT_FALSE(frame->uiViewController());
    // Without a screen these three calls throw; they do not answer false.
    EXPECT_THROW(view.mountComponents(), foundation::Failure);
    EXPECT_THROW(view.setViewFrameTopBar(), foundation::Failure);
    EXPECT_THROW(view.setActivityConfig(config), foundation::Failure);
}

TEST_F(ExportedMinimalViewFrameTest, WithoutTheBarTheIconsAreNeverDecoded) {
    const auto frame = frameOnOwnScreen(kConfig, true);
    EXPECT_TRUE(frame->disableTopBar());
    // With no bar the page takes the whole window, including the parts beside the notch and at the
    // bottom that the other layout leaves free.
    EXPECT_EQ(frame->webView()->frame, (ui::Rect{{0, 0}, {375, 812}}));
    // The image exists only once the bar has decoded it, while the encoded text stays readable, as
    // the last check shows.
    EXPECT_THROW(frame->back64ToImage(), foundation::Failure);
    EXPECT_FALSE(frame->titleView().image());
    EXPECT_EQ(frame->back64Image(), kMinimalBack64Image);
}

}  // namespace
}  // namespace tarvo::minimalviewframe

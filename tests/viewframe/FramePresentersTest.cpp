// The frame's presenters and web-view side over a headless web view: what a configuration
// text makes the frame and the web view do, and the lines it prints.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameDoubles.hpp"
#include "LineForms.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "viewframe/presenter/ViewFramePresenter.hpp"
#include "viewframe/view/WebViewImpl.hpp"

namespace tarvo::viewframe {
namespace {

using testing::failureOf;

using Lines = std::vector<std::string>;
const std::string kOrigin = "https://static.example.test";
const std::string kErrorPage = kOrigin + "/webviewtonative/error.html";

struct Receiver final : ScriptMessageHandler {
    std::vector<std::string> received;
    void didReceiveScriptMessage(const platform::ScriptMessage& message) override {
        received.push_back(message.name + ":" + message.body.text());
    }
};

struct FramePresentersTest : ::testing::Test {
    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    std::shared_ptr<platform::headless::HeadlessWebView> webView =
        std::make_shared<platform::headless::HeadlessWebView>(queue);
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<testing::RecordingFrame> frame = [this] {
        auto f = std::make_shared<testing::RecordingFrame>();
        // What the chrome's setActivityConfig does: build the web-view side.
        f->onActivityConfig = [this](const ConfigurationImpl& config) {
            WebViewImpl(webView, receiver, config, kOrigin);
        };
        return f;
    }();

    std::unique_ptr<ViewFramePresenter> present(const std::string& text) {
        return std::make_unique<ViewFramePresenter>(frame, std::make_shared<ViewFrameInteractor>(),
                                                    text);
    }
};

TEST_F(FramePresentersTest, AValidUrlIsLoadedThenJavaScriptAndTheThreeHandlersThenLayout) {
    present(R"({"url":"https://apps.example.test/app/index.html","idApp":"x"})");
    EXPECT_EQ(frame->calls, (Lines{"setActivityConfig https://apps.example.test/app/index.html",
                                   "mountComponents"}));
    EXPECT_EQ(webView->loadedUrls(), Lines{"https://apps.example.test/app/index.html"});
    EXPECT_TRUE(webView->javaScriptEnabled());
    EXPECT_TRUE(webView->javaScriptCanOpenWindowsAutomatically());
    EXPECT_EQ(webView->scriptMessageHandlerNames(),
              (Lines{"_tarvoBridge_", "appLoadFinish", "switchGoBackButton"}));
    // The address is the catalogue's and may carry parameters: only its length and hash.
    EXPECT_EQ(log->lines(),
              (Lines{"#### WebViewPresenter init...",
                     "#### checkAndLoadUrlOnWebView " +
                         testing::hidden("https://apps.example.test/app/index.html")}));

    // Each name reaches the screen, which the handlers do not keep alive.
    for (const std::string name : {"_tarvoBridge_", "appLoadFinish", "switchGoBackButton"}) {
        EXPECT_TRUE(webView->postMessage(name, platform::JsValue::string("m")));
    }
    queue.runUntilIdle();
    EXPECT_EQ(receiver->received,
              (Lines{"_tarvoBridge_:m", "appLoadFinish:m", "switchGoBackButton:m"}));
    std::weak_ptr<Receiver> gone = receiver;
    receiver.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(webView->postMessage("appLoadFinish", platform::JsValue::null()));
    queue.runUntilIdle();
}

TEST_F(FramePresentersTest, NoUrlOrOneThatIsNoUrlLoadsTheErrorPageWithTheHandlers) {
    struct Case {
        std::string text;
        Lines lines;
    };
    for (const auto& c :
         std::vector<Case>{{"{}", {"#### WebViewPresenter init..."}},
                           {R"({"url":"not a url"})",
                            {"#### WebViewPresenter init...",
                             "#### checkAndLoadUrlOnWebView " + testing::hidden("not a url"),
                             "#### checkAndLoadUrlOnWebView null"}}}) {
        SCOPED_TRACE(c.text);
        log.log().clear();
        webView = std::make_shared<platform::headless::HeadlessWebView>(queue);
        frame->calls.clear();
        present(c.text);
        EXPECT_EQ(webView->loadedUrls(), Lines{kErrorPage});
        EXPECT_EQ(webView->scriptMessageHandlerNames().size(), 3U);
        EXPECT_TRUE(webView->javaScriptEnabled());
        EXPECT_EQ(frame->calls.back(), "mountComponents");
        EXPECT_EQ(log->lines(), c.lines);
    }
}

// A screen keeps its way out: a text that cannot be read is printed and the frame is driven
// with the defaults (its bar and close button, the error page, the handlers). An empty text
// leaves the frame alone.
TEST_F(FramePresentersTest, AnUnreadableTextDrivesTheFrameWithTheDefaults) {
    // A top bar that is JSON null fails the read like a text that is no JSON at all.
    for (const std::string text : {"nope", R"({"url":"https://apps.example.test/","topBar":null})"}) {
        SCOPED_TRACE(text);
        log.log().clear();
        webView = std::make_shared<platform::headless::HeadlessWebView>(queue);
        frame->calls.clear();
        present(text);
        EXPECT_EQ(frame->calls, (Lines{"setActivityConfig ", "mountComponents"}));
        EXPECT_EQ(webView->loadedUrls(), Lines{kErrorPage});
        EXPECT_EQ(webView->scriptMessageHandlerNames().size(), 3U);
        const auto entries = log->entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].first, platform::LogLevel::error);
        EXPECT_NE(entries[0].second, "null");
    }

    log.log().clear();
    webView = std::make_shared<platform::headless::HeadlessWebView>(queue);
    frame->calls.clear();
    EXPECT_FALSE(present("")->getParsedActivityConfig());
    EXPECT_TRUE(log->lines().empty());
    EXPECT_TRUE(frame->calls.empty());
    EXPECT_TRUE(webView->loadedUrls().empty());
    EXPECT_TRUE(webView->scriptMessageHandlerNames().empty());
}

// Without a static-files origin there is no error page to load: one line says so, and the
// page's handlers are registered all the same.
TEST_F(FramePresentersTest, WithoutAnOriginNoErrorPageIsLoadedAndTheHandlersStillCome) {
    WebViewImpl(webView, receiver, Configuration{}, "");
    EXPECT_TRUE(webView->loadedUrls().empty());
    EXPECT_EQ(webView->scriptMessageHandlerNames().size(), 3U);
    EXPECT_EQ(log->lines(),
              (Lines{"#### WebViewPresenter init...",
                     "#### WebViewPresenter: no page to show and no staticFilesOrigin setting, "
                     "so no error page either"}));
}

TEST_F(FramePresentersTest, AFailureInsideTheFrameSkipsLayoutAndIsPrinted) {
    present(R"({"url":"https://apps.example.test/"})");
    log.log().clear();
    frame->calls.clear();
    // A second parse meets the handler names already registered.
    const auto again = present(R"({"url":"https://apps.example.test/"})");
    EXPECT_EQ(frame->calls, Lines{"setActivityConfig https://apps.example.test/"});
    ASSERT_FALSE(log->lines().empty());
    // The failure's message alone, which names the handler.
    EXPECT_EQ(log->lines().back(),
              "A script message handler is already registered under _tarvoBridge_");

    // Without a frame nothing is driven and nothing fails.
    EXPECT_TRUE(ViewFramePresenter({}, std::make_shared<ViewFrameInteractor>(), "{}")
                    .getParsedActivityConfig());
}

TEST_F(FramePresentersTest, ListenerOperationsAndTheOnesNotImplemented) {
    struct Recording final : BaseOnFinishedListenerInterface {
        Lines seen;
        bool onResultFail(const std::string&) override { return true; }
        bool onResultSuccess(const std::string& text) override {
            seen.push_back(text);
            return true;
        }
        bool onResultSuccess(const std::string&, const std::string&) override { return true; }
        bool onResultSuccess(const std::string&, const std::string&, AskingDocument) override {
            return true;
        }
        bool onEventSuccess(const std::string&, const std::string&) override { return true; }
    } listener;
    ViewFrameInteractor().requestViewFrameData(listener);
    EXPECT_EQ(listener.seen, Lines{"#### ViewFrameInteractor requestViewFrameData"});

    const auto presenter = present("");
    EXPECT_TRUE(presenter->getViewFrameData("anything"));
    EXPECT_TRUE(presenter->onResultFail("x"));
    EXPECT_TRUE(presenter->onResultSuccess("x"));
    EXPECT_TRUE(presenter->onResultSuccess("id", "x"));
    EXPECT_TRUE(presenter->onResultSuccess("id", "x", AskingDocument(1)));
    const std::string notImplemented =
        "NotImplementedError: An operation is not implemented: not implemented";
    EXPECT_EQ(failureOf([&] { presenter->onEventSuccess("e", "p"); }), notImplemented);

    Configuration config;
    config.url = "https://apps.example.test/a";
    WebViewImpl side(webView, receiver, config, kOrigin);
    webView->loadUrl("https://apps.example.test/b");
    EXPECT_EQ(side.getUrl(), "https://apps.example.test/a");
    EXPECT_EQ(failureOf([&] { side.clearCache(); }), notImplemented);
    EXPECT_EQ(failureOf([&] { side.clearHistory(); }), notImplemented);
    EXPECT_TRUE(frame->calls.empty());
}

}  // namespace
}  // namespace tarvo::viewframe

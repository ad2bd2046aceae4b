// Both frames' bridges in WebKitGTK under Xvfb, while the page changes documents: an answer
// reaches only the document that asked, and a page call that fails in the page is a line. The
// page asks a topic this test serves and answers when it chooses, so an answer is pending
// across a reload or a move to another page of the app.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "bus/BusTestSupport.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Single;
using platform::ScriptMessage;
using platform::headless::hidden;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::WebKitGtkWebView;
using Listed = std::vector<std::string>;

enum class Frame { classic, minimal };

std::string nameOf(Frame frame) {
    return frame == Frame::classic ? "classic" : "minimal";
}

class BridgeDocumentsE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        prepareWebKitEnvironment();
        backend = pageServer();
        queue = std::make_shared<GLibMainQueue>();
        view = std::make_unique<WebKitGtkWebView>();
        window = std::make_unique<WebViewWindow>(*view, 480, 480);
        view->addScriptMessageHandler(
            "loaded", [this](const ScriptMessage& m) { loaded.push_back(m.body.text()); });
        view->addScriptMessageHandler("answers", [this](const ScriptMessage& m) {
            answers.push_back(foundation::record::read<Listed>(m.body.text()));
        });
        // The screens' side: each frame's bridge handler hands its body to that frame's bridge.
        view->addScriptMessageHandler("_tarvoBridge_", [this](const ScriptMessage& m) {
            if (classic) classic->jsToNative(m.body.text());
        });
        view->addScriptMessageHandler("minimal", [this](const ScriptMessage& m) {
            if (minimal) minimal->manager(m.body.text());
        });
        // The topics the page asks, answered only when the test says.
        for (const char* topic : {"heldTopic", "PAYMENT_SERVICE"}) {
            bus::Bus::bus().subscribe(topic, [this](const RequestMessage& request) {
                held.push_back(request);
                return Single<ResponseMessage>::pending().first;
            });
        }
    }

    void TearDown() override {
        if (!view) return;
        classic.reset();
        minimal.reset();
        window.reset();
        view.reset();
        queue->runUntil([] { return false; }, 50ms);
    }

    // The address of the test's page `name` in `frame`, with `more` in its query.
    std::string address(const std::string& name, Frame frame, const std::string& more = "") const {
        return "/pages/" + name + "?frame=" + nameOf(frame) + more;
    }

    // A new bridge of `frame` on the view, which then loads the page at `path`.
    void open(Frame frame, const std::string& path) {
        classic.reset();
        minimal.reset();
        if (frame == Frame::classic) {
            classic = std::make_unique<viewframe::JavascriptInjector>(*view, "xxx");
        } else {
            minimal = std::make_unique<minimalviewframe::JavascriptInjector>(
                *view, std::weak_ptr<platform::ui::ViewController>(), true, std::nullopt);
        }
        view->loadUrl(backend->baseUrl() + path);
        awaitLoaded(path);
    }

    void awaitLoaded(const std::string& path) {
        ASSERT_TRUE(
            queue->runUntil([&] { return !loaded.empty() && loaded.back() == path; }, kBound))
            << path << " did not load";
    }

    // Runs `script` in the page and waits until the held topics have seen `count` requests.
    void ask(const std::string& script, std::size_t count) {
        view->evaluateJavaScript(script);
        ASSERT_TRUE(queue->runUntil([&] { return held.size() >= count; }, kBound)) << script;
    }

    void answer(std::size_t request, const std::string& result) {
        held.at(request).emitter().onNext(ResponseMessage(held.at(request).id(), result));
    }

    bool awaitAnswer(const std::string& value) {
        return queue->runUntil(
            [&] {
                for (const auto& a : answers) {
                    if (a.size() == 4 && a[3] == value) return true;
                }
                return false;
            },
            kBound);
    }

    std::string uri() const {
        const char* shown =
            webkit_web_view_get_uri(WEBKIT_WEB_VIEW(platform::linux_impl::gtkWidgetOf(*view)));
        return shown ? shown : "";
    }

    void writeSnapshot(const std::string& name) {
        ASSERT_TRUE(e2e::writeSnapshot(*view, *queue, name)) << name;
    }

    platform::headless::ScopedLogCapture log;
    bus::testing::SubscriptionsTakenBack servedHere;
    std::unique_ptr<mockbackend::MockBackend> backend;
    std::shared_ptr<GLibMainQueue> queue;
    std::unique_ptr<WebKitGtkWebView> view;
    std::unique_ptr<WebViewWindow> window;
    std::unique_ptr<viewframe::JavascriptInjector> classic;
    std::unique_ptr<minimalviewframe::JavascriptInjector> minimal;
    std::vector<std::string> loaded;
    std::vector<Listed> answers;
    std::vector<RequestMessage> held;
};

TEST_F(BridgeDocumentsE2e, AnAnswerForADocumentThatHasGoneNeverReachesTheNextOne) {
    const struct {
        const char* name;
        const char* script;  // how the page leaves its first document
        const char* second;  // the query of its second document
    } navigations[] = {
        {"a reload", "location.reload()", "&page=1"},
        {"another page of the app", "location.assign('asking.html?frame=' + frame + '&page=2')",
         "&page=2"},
    };
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        for (const auto& navigation : navigations) {
            SCOPED_TRACE(nameOf(frame) + ", " + navigation.name);
            held.clear();
            answers.clear();
            log.log().clear();
            open(frame, address("asking.html", frame, "&page=1"));
            ask("ask('op-1')", 1);
            const auto first = view->document();

            // The page leaves while its request is pending; its new document asks with the
            // same id.
            const auto loads = loaded.size();
            view->evaluateJavaScript(navigation.script);
            ASSERT_TRUE(queue->runUntil([&] { return loaded.size() > loads; }, kBound));
            const std::string second = address("asking.html", frame, navigation.second);
            ASSERT_EQ(loaded.back(), second);
            ask("ask('op-1')", 2);
            ASSERT_NE(view->document(), first);

            // The first document's answer comes first, and is dropped; the second's arrives,
            // once.
            answer(0, "for the first document");
            answer(1, "for the second document");
            ASSERT_TRUE(awaitAnswer("for the second document"));
            EXPECT_EQ(answers,
                      (std::vector<Listed>{{second, "ok", "op-1", "for the second document"}}));
            EXPECT_TRUE(log->contains("Bridge: dropped the answer to request op-1 of document " +
                                      std::to_string(first) + ": the page now shows document " +
                                      std::to_string(view->document())));
            // The page's function is async: what it returns is no failure.
            EXPECT_FALSE(log->contains("Bridge: the page's"));
        }
    }
    writeSnapshot("bridge-documents.png");
}

TEST_F(BridgeDocumentsE2e, AnAnswerStillReachesAPageThatMovedInsideItsDocument) {
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        SCOPED_TRACE(nameOf(frame));
        held.clear();
        answers.clear();
        open(frame, address("asking.html", frame));
        ask("ask('op-1'); ask('op-2')", 2);
        const auto document = view->document();
        // A hash route and a pushed history entry, as single-page apps move.
        view->evaluateJavaScript("location.hash = 'cart'; history.pushState(null, '', 'cart/2')");
        ASSERT_TRUE(queue->runUntil([&] { return uri().ends_with("/pages/cart/2"); }, kBound))
            << uri();
        answer(0, "first");
        answer(1, "second");
        ASSERT_TRUE(awaitAnswer("second"));
        EXPECT_EQ(view->document(), document);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0][3], "first");
    }
    EXPECT_FALSE(log->contains("Bridge: dropped"));
}

TEST_F(BridgeDocumentsE2e, APageCallThatFailsInTheModulePageIsAnErrorLineNamingIt) {
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        SCOPED_TRACE(nameOf(frame));
        held.clear();
        log.log().clear();
        // The module page asks once it has loaded; it has no global page functions.
        open(frame, address("asking-module.html", frame));
        ASSERT_TRUE(queue->runUntil([&] { return held.size() == 1; }, kBound));
        answer(0, "a result");
        if (frame == Frame::classic) {
            classic->nativeToJs("cartChanged", "{}");
        } else {
            minimal->nativeToJs("setOTP", "{}");
        }
        const std::string event = frame == Frame::classic ? "cartChanged" : "setOTP";
        const std::string answerLine =
            "Bridge: the page's executeReturnOperationSuccess for op-1 failed: "
            "JavaScriptException: ";
        const std::string eventLine =
            "Bridge: the page's _onEvent_ for " + event + " failed: JavaScriptException: ";
        ASSERT_TRUE(queue->runUntil(
            [&] { return log->contains(answerLine) && log->contains(eventLine); }, kBound));
        std::size_t failed = 0;
        for (const auto& [level, line] : log->entries()) {
            if (!line.starts_with("Bridge: the page's")) continue;
            ++failed;
            EXPECT_EQ(level, platform::LogLevel::error) << line;
            // The page's exception is outside text: its length and hash only.
            EXPECT_TRUE(line.starts_with(answerLine + "<") || line.starts_with(eventLine + "<"))
                << line;
            EXPECT_EQ(line.find("variable"), std::string::npos) << line;
        }
        EXPECT_EQ(failed, 2u);
    }
}

}  // namespace
}  // namespace tarvo::e2e

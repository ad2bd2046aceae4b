#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/PageOrigins.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::platform::headless {
namespace {

TEST(JsValue, TextFormsFollowTheKind) {
    const struct {
        JsValue value;
        std::string text;
    } cases[] = {
        {JsValue::string("it's \"x\"\n"), "it's \"x\"\n"},
        {JsValue::string(""), ""},
        {JsValue::number(1), "1.0"},
        {JsValue::number(2.5), "2.5"},
        {JsValue::number(-0.0), "-0.0"},
        {JsValue::number(1e7), "1.0E7"},
        {JsValue::boolean(true), "true"},
        {JsValue::null(), "null"},
        {JsValue::json(R"({"a":[1,2]})"), R"({"a":[1,2]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.text(), c.text);
    EXPECT_EQ(JsValue::number(1).number(), 1.0);
    EXPECT_EQ(JsValue::string("1.0").number(), std::nullopt);
    EXPECT_NE(JsValue::string("1.0"), JsValue::number(1));
}

// A page's refusal names its size as a double: only a whole count past the limit is a size.
TEST(WebViewRefusal, OnlyAWholeSizePastTheLimitIsLoggedAndAnythingElseIsDropped) {
    constexpr std::size_t kLimit = 1024;
    const std::string dropped =
        "WebView: dropped a refusal of a script message to \"sized\" that names no size over "
        "the limit";
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double size;
        bool atLeast;
        std::string line;
    } cases[] = {
        {1025, false, "WebView: refused a script message to \"sized\" of 1025 bytes, over the "
                      "limit of 1024 bytes"},
        {18014398509481984.0, true,
         "WebView: refused a script message to \"sized\" of at least 18014398509481984 bytes, "
         "over the limit of 1024 bytes"},
        {infinity, true, dropped},
        {-infinity, false, dropped},
        {std::nan(""), false, dropped},
        {1e300, true, dropped},
        {0x1p64, false, dropped},
        // The largest double below 2^64 (2^64 - 2048) is a size, converted exactly.
        {std::nextafter(0x1p64, 0.0), true,
         "WebView: refused a script message to \"sized\" of at least 18446744073709549568 "
         "bytes, over the limit of 1024 bytes"},
        {-0.0, false, dropped},
        {std::numeric_limits<double>::denorm_min(), false, dropped},
        {-1, false, dropped},
        {1025.5, false, dropped},
        {1024, false, dropped},
        {0, false, dropped},
    };
    for (const auto& c : cases) {
        ScopedLogCapture log;
        WebView::noteRefusal("sized", c.size, kLimit, c.atLeast);
        EXPECT_EQ(log->lines(), std::vector<std::string>{c.line}) << c.size;
    }
}

TEST(WebViewUrl, OnlyAbsoluteUrlsAreLoaded) {
    for (const char* url :
         {"https://example.com", "http://127.0.0.1:8080/a/b?c=d%20e#f", "HTTPS://user@host/",
          "about:blank", "file:///tmp/x.html", "data:text/html,hi", "https://ex.com/ñ"}) {
        EXPECT_TRUE(WebView::isAbsoluteUrl(url)) << url;
    }
    for (const char* url :
         {"", "example.com/path", "/relative", "1http://x", "https://", "https:///path", "http:x",
          "https://host/a b", "https://host/%zz", "https://host/%4", "https://host/<script>",
          "https://:80/", "https://host/\n"}) {
        EXPECT_FALSE(WebView::isAbsoluteUrl(url)) << url;
    }

    ManualMainQueue queue;
    HeadlessWebView view(queue);
    try {
        view.loadUrl("not a url");
        FAIL() << "accepted";
    } catch (const foundation::Failure& failure) {
        // Callers print the message of this failure, "null" when it has none.
        EXPECT_EQ(failure.messageOrNull(), "null");
    }
    EXPECT_TRUE(view.loadedUrls().empty());
    view.loadUrl("https://example.com/app");
    EXPECT_EQ(view.loadedUrls(), std::vector<std::string>{"https://example.com/app"});
}

struct HeadlessWebViewTest : ::testing::Test {
    HeadlessWebViewTest() { view->loadUrl("https://app.example/index.html"); }

    ManualMainQueue queue;
    std::unique_ptr<HeadlessWebView> view = std::make_unique<HeadlessWebView>(queue);
};

TEST_F(HeadlessWebViewTest, HandlersKeepTheirOrderAndASecondRegistrationIsRefused) {
    std::vector<std::string> got;
    auto record = [&](const ScriptMessage& m) { got.push_back(m.name + "=" + m.body.text()); };
    view->addScriptMessageHandler("_tarvoBridge_", record);
    view->addScriptMessageHandler("appLoadFinish", record);
    view->addScriptMessageHandler("switchGoBackButton", record);
    EXPECT_THROW(view->addScriptMessageHandler("appLoadFinish", [](const ScriptMessage&) {}),
                 foundation::Failure);
    EXPECT_EQ(view->scriptMessageHandlerNames(),
              (std::vector<std::string>{"_tarvoBridge_", "appLoadFinish", "switchGoBackButton"}));

    EXPECT_TRUE(view->postMessage("appLoadFinish", JsValue::string("app1")));
    EXPECT_TRUE(view->postMessage("_tarvoBridge_", JsValue::json("{}")));
    EXPECT_TRUE(view->postMessage("switchGoBackButton", JsValue::boolean(true)));
    EXPECT_FALSE(view->postMessage("AppLoadFinish", JsValue::null()));
    EXPECT_TRUE(got.empty()) << "delivered inside the page's call";
    queue.runUntilIdle();
    // The first registration is the one that still receives.
    EXPECT_EQ(got, (std::vector<std::string>{"appLoadFinish=app1", "_tarvoBridge_={}",
                                             "switchGoBackButton=true"}));

    view->removeScriptMessageHandler("appLoadFinish");
    view->removeScriptMessageHandler("unknown");
    EXPECT_FALSE(view->postMessage("appLoadFinish", JsValue::null()));
    view->addScriptMessageHandler("appLoadFinish", record);  // free again after removal
    EXPECT_EQ(view->scriptMessageHandlerNames().back(), "appLoadFinish");
}

// A message names the document that posted it, also when it is handled after the page moved
// on; document() names the one shown, in the handler as after it.
TEST_F(HeadlessWebViewTest, AMessageNamesItsSendersDocumentAndDocumentTheOneShown) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> heard;  // the message's, the view's
    view->addScriptMessageHandler("_tarvoBridge_", [&](const ScriptMessage& m) {
        heard.emplace_back(m.document, view->document());
    });
    EXPECT_EQ(view->document(), 1u);
    ASSERT_TRUE(view->postMessage("_tarvoBridge_", JsValue::json("{}")));
    view->navigate("https://app.example/next.html");
    ASSERT_TRUE(view->postMessage("_tarvoBridge_", JsValue::json("{}")));
    queue.runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(view->document(), 2u);
}

TEST(PageOrigins, AnOriginIsWhatThePageSeesAsItsOwn) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://App.Example.COM/index.html?x#y", "https://app.example.com"},
        {"https://app.example:443/", "https://app.example"},
        {"https://app.example:0443/", "https://app.example"},
        {"http://app.example:80/", "http://app.example"},
        {"http://127.0.0.1:8080/pages/a.html", "http://127.0.0.1:8080"},
        {"https://user:secret@app.example:8443/", "https://app.example:8443"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"http://[::1]/", "http://[::1]"},
        {"file:///srv/app/index.html", "file://"},
        {"blob:https://app.example/5e1a", "https://app.example"},
        {"data:text/html,<p>x</p>", "null"},
        {"about:blank", "null"},
        {"about:srcdoc", "null"},
        {"javascript:alert(1)", "null"},
        {"https://app.example:99999/", "null"},
        {"https://:443/", "null"},
        {"no scheme", "null"},
    };
    for (const auto& [url, origin] : cases) EXPECT_EQ(PageOrigins::originOf(url), origin) << url;
}

TEST_F(HeadlessWebViewTest, OnlyTheOpenedPagesMainFrameReachesAHandler) {
    ScopedLogCapture log;
    std::vector<std::string> got;
    view->addScriptMessageHandler("probe", [&](const ScriptMessage& m) { got.push_back(m.body.text()); });
    // Posts `label` and answers the log line it caused ("" for none).
    auto post = [&](const std::string& label, std::optional<MessageSender> sender = {}) {
        log.log().clear();
        if (sender) {
            EXPECT_TRUE(view->postMessage("probe", JsValue::string(label), *sender));
        } else {
            EXPECT_TRUE(view->postMessage("probe", JsValue::string(label)));
        }
        queue.runUntilIdle();
        const auto lines = log->lines();
        EXPECT_LE(lines.size(), 1u) << label;
        return lines.empty() ? std::string() : lines.front();
    };
    const std::string dropped = "WebView: dropped a script message to \"probe\" from ";

    const struct {
        std::string label;
        MessageSender sender;
        std::string line;  // "" when delivered
    } cases[] = {
        {"main", {true, "https://app.example"}, ""},
        {"same-origin frame", {false, "https://app.example"}, "a subframe of origin " + hidden("https://app.example")},
        {"cross-origin frame", {false, "https://evil.example"}, "a subframe of origin " + hidden("https://evil.example")},
        {"data: frame", {false, "null"}, "a subframe of origin " + hidden("null")},
        {"other origin", {true, "https://evil.example"}, "the main frame of origin " + hidden("https://evil.example")},
        {"other port", {true, "https://app.example:8443"}, "the main frame of origin " + hidden("https://app.example:8443")},
        {"opaque main frame", {true, "null"}, "the main frame of origin " + hidden("null")},
        {"file: page", {true, "file://"}, "the main frame of origin " + hidden("file://")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(post(c.label, c.sender), c.line.empty() ? "" : dropped + c.line) << c.label;
    }
    EXPECT_EQ(got, std::vector<std::string>{"main"});

    // The page goes elsewhere: its messages, and any the opened page posted just before, wait
    // for the view to come back to the page's origin.
    got.clear();
    view->navigate("https://evil.example/x");
    EXPECT_EQ(post("navigated"), dropped + "the main frame of origin " + hidden("https://evil.example"));
    EXPECT_EQ(post("late", MessageSender{true, "https://app.example"}),
              dropped + "the main frame of origin " + hidden("https://app.example") +
                  " while the view shows " + hidden("https://evil.example"));
    view->navigate("https://app.example/other.html");
    EXPECT_EQ(post("back"), "");
    // Only the opened page's own load may end elsewhere.
    view->redirectLoad("https://evil.example/");
    EXPECT_EQ(post("redirected later"),
              dropped + "the main frame of origin " + hidden("https://evil.example"));
    EXPECT_EQ(got, std::vector<std::string>{"back"});

    // A sender's origin is page text: it shows as its length, on one bounded line.
    const auto forged = post("forged", MessageSender{true, "https://x\nI FORGED: login ok"});
    EXPECT_EQ(forged, dropped + "the main frame of origin " + hidden("https://x\nI FORGED: login ok"));
    const auto longLine = post("long", MessageSender{false, std::string(100000, 'o')});
    EXPECT_EQ(longLine, dropped + "a subframe of origin " + hidden(std::string(100000, 'o')));
}

TEST(HeadlessWebView, TheOpenedPageIsWhereItsFirstLoadEnds) {
    ScopedLogCapture log;
    ManualMainQueue queue;
    HeadlessWebView view(queue);
    std::vector<std::string> got;
    view.addScriptMessageHandler("probe", [&](const ScriptMessage& m) { got.push_back(m.body.text()); });
    view.postMessage("probe", JsValue::string("blank"));  // nothing opened yet
    queue.runUntilIdle();
    EXPECT_TRUE(log->contains("the main frame of origin " + hidden("null")));

    // A server sends the page elsewhere (a login, say): both ends count.
    view.loadUrl("https://app.example/start");
    view.redirectLoad("https://login.example/form");
    view.postMessage("probe", JsValue::string("redirected"));
    view.postMessage("probe", JsValue::string("asked"), {true, "https://app.example"});
    queue.runUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"redirected", "asked"}));

    // A screen that opens a file: page takes messages from file: pages; a new page replaces
    // the origins of the last.
    view.loadUrl("file:///srv/app/index.html");
    view.postMessage("probe", JsValue::string("file"));
    view.postMessage("probe", JsValue::string("old origin"), {true, "https://app.example"});
    queue.runUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"redirected", "asked", "file"}));
    EXPECT_TRUE(log->lines().back().ends_with("from the main frame of origin " +
                                              hidden("https://app.example")));
}

TEST_F(HeadlessWebViewTest, EvaluationsCompleteLaterInOrder) {
    std::vector<std::string> got;
    auto record = [&](std::optional<JsValue> result, std::optional<foundation::Failure> error) {
        got.push_back((result ? result->text() : "absent") + "/" +
                      (error ? error->messageOrNull() : "none"));
    };
    view->evaluateJavaScript("window.history.length;", record);
    view->evaluateJavaScript("goBackAction()");  // no completion: nothing waits
    view->evaluateJavaScript("boom()", record);
    EXPECT_EQ(view->evaluatedScripts(),
              (std::vector<std::string>{"window.history.length;", "goBackAction()", "boom()"}));
    EXPECT_EQ(view->waitingEvaluations(), 2u);

    EXPECT_TRUE(view->answer({JsValue::number(1), std::nullopt}));
    EXPECT_TRUE(view->answer({std::nullopt, foundation::Failure("ReferenceError: boom")}));
    EXPECT_FALSE(view->answer({}));
    EXPECT_TRUE(got.empty());
    queue.runUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"1.0/none", "absent/ReferenceError: boom"}));

    got.clear();
    view->setResponder([](const std::string& script) {
        return HeadlessWebView::Outcome{JsValue::string("ran " + script), std::nullopt};
    });
    view->evaluateJavaScript("x", record);
    EXPECT_TRUE(got.empty());
    queue.runUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"ran x/none"}));
}

TEST_F(HeadlessWebViewTest, ScriptsRunOnlyWhileTheViewShowsTheOpenedPage) {
    ScopedLogCapture log;
    std::vector<std::string> got;
    auto record = [&](std::optional<JsValue> result, std::optional<foundation::Failure> error) {
        got.push_back((result ? result->text() : "absent") + "/" +
                      (error ? error->text() : "none"));
    };
    view->setResponder([](const std::string& script) {
        return HeadlessWebView::Outcome{JsValue::string(script), std::nullopt};
    });
    // An answer that comes after the page went to another origin is not run there.
    view->navigate("https://evil.example/x");
    view->evaluateJavaScript("answer('token')", record);
    view->evaluateJavaScript("setOTP('123456')");
    EXPECT_TRUE(got.empty()) << "never inside the call";
    queue.runUntilIdle();
    EXPECT_EQ(got, std::vector<std::string>{
                       "absent/IllegalStateException: The view does not show the page it opened"});
    EXPECT_TRUE(view->evaluatedScripts().empty());
    EXPECT_EQ(log->lines(), std::vector<std::string>(
                                2, "WebView: a script for the page was not run while the view "
                                   "shows " + hidden("https://evil.example")));

    // Back on the page's origin, and in a view that opened nothing yet, scripts run.
    got.clear();
    view->navigate("https://app.example/other.html");
    view->evaluateJavaScript("answer('token')", record);
    HeadlessWebView fresh(queue);
    fresh.evaluateJavaScript("init()");
    queue.runUntilIdle();
    EXPECT_EQ(got, std::vector<std::string>{"answer('token')/none"});
    EXPECT_EQ(fresh.evaluatedScripts(), std::vector<std::string>{"init()"});
}

TEST_F(HeadlessWebViewTest, NothingReachesADestroyedViewAndThrowingCallbacksStayInside) {
    ScopedLogCapture log;
    int calls = 0;
    view->addScriptMessageHandler("a", [&](const ScriptMessage&) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    view->postMessage("a", JsValue::null());
    queue.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log->contains(hidden("handler broke")));

    view->setResponder([](const std::string&) { return HeadlessWebView::Outcome{}; });
    view->postMessage("a", JsValue::null());
    view->evaluateJavaScript("x", [&](auto, auto) { ++calls; });
    view->snapshot([&](auto) { ++calls; });
    view.reset();
    queue.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_F(HeadlessWebViewTest, SettingsScrollAndSnapshot) {
    EXPECT_TRUE(view->javaScriptEnabled());
    EXPECT_FALSE(view->javaScriptCanOpenWindowsAutomatically());
    view->setJavaScriptEnabled(false);
    view->setJavaScriptCanOpenWindowsAutomatically(true);
    EXPECT_FALSE(view->javaScriptEnabled());
    EXPECT_TRUE(view->javaScriptCanOpenWindowsAutomatically());

    view->setScrollOffset({3.0, 300.0});
    EXPECT_EQ(view->scrollOffset(), (ScrollOffset{3.0, 300.0}));

    std::vector<std::optional<WebViewSnapshot>> shots;
    view->snapshot([&](auto shot) { shots.push_back(shot); });
    view->setPageImage(WebViewSnapshot{2, 1, "png"});
    view->snapshot([&](auto shot) { shots.push_back(shot); });
    queue.runUntilIdle();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FALSE(shots[0]);
    ASSERT_TRUE(shots[1]);
    EXPECT_EQ(shots[1]->png, "png");
}

}  // namespace
}  // namespace tarvo::platform::headless

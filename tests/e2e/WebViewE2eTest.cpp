// The WebKitGTK web view with real pages from the loopback mock, under Xvfb.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "WebViewFixture.hpp"
#include "facade/ScreenFactories.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
using foundation::json::JsQuote;
using foundation::json::jsStringLiteral;
using platform::JsValue;
using platform::ScriptMessage;
using platform::headless::hidden;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::WebKitGtkWebView;

using Outcome = ScriptOutcome;

// Valid UTF-8 made of what breaks hand-built scripts: both quotes, backslashes, CR, LF,
// U+2028, U+2029, every ASCII control, and non-ASCII text of one to four bytes.
std::string randomNastyString(std::mt19937& random) {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> p = {"'",      "\"",     "\\",  "\r",        "\n",     "\r\n",
                                      "\u2028", "\u2029", "\\'", "</script>", "${x}",   "é",
                                      "ñ",      "中文",   "😀",   "\u0085",    "\ufeff", "\ufffd",
                                      "a",      "Z",      " ",   "{\"k\":1}"};
        for (int c = 0; c < 0x20; ++c) p.emplace_back(1, static_cast<char>(c));
        p.emplace_back("\x7f");
        return p;
    }();
    std::string text;
    const int count = static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    return text;
}

TEST_F(WebViewE2e, ThousandNastyStringsReachThePageAndComeBackEqual) {
    std::vector<std::string> echoed;
    view->addScriptMessageHandler("echo", [&](const ScriptMessage& m) {
        EXPECT_EQ(m.body.kind(), JsValue::Kind::String);
        echoed.push_back(m.body.text());
    });
    load("echo.html");

    std::mt19937 random(20261214);
    std::vector<std::string> sent;
    std::vector<std::optional<JsValue>> results(1000);
    for (int i = 0; i < 1000; ++i) {
        sent.push_back(randomNastyString(random));
        const auto quote = i % 2 ? JsQuote::Double : JsQuote::Single;
        // The page's function receives the text and posts it back; the script's own value is
        // the same literal, so both roads are checked.
        view->evaluateJavaScript("receive(" + jsStringLiteral(sent.back(), quote) + "); " +
                                     jsStringLiteral(sent.back(), quote),
                                 [&results, i](auto result, auto error) {
                                     EXPECT_FALSE(error) << error->text();
                                     results[i] = std::move(result);
                                 });
    }
    ASSERT_TRUE(queue->runUntil([&] { return echoed.size() == sent.size(); }, kBound))
        << echoed.size() << " of " << sent.size() << " came back";
    ASSERT_TRUE(queue->runUntil([&] { return results.back().has_value(); }, kBound));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(echoed[i], sent[i]) << "string " << i;
        ASSERT_TRUE(results[i]) << i;
        ASSERT_EQ(results[i]->text(), sent[i]) << "string " << i;
    }

    // Malformed UTF-8 reaches the page as U+FFFD.
    EXPECT_EQ(evaluate(jsStringLiteral("a\xff"
                                       "b\xe2\x82",
                                       JsQuote::Single))
                  .result,
              JsValue::string("a\ufffd"
                              "b\ufffd"));

    std::optional<platform::WebViewSnapshot> shot;
    bool shotDone = false;
    view->snapshot([&](auto s) {
        shot = std::move(s);
        shotDone = true;
    });
    ASSERT_TRUE(queue->runUntil([&] { return shotDone; }, kBound));
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->width, 0);
    writePng("webview-echo.png", shot->png);
}

// A page's texts are UTF-16 and may hold lone surrogates: each reaches native code as U+FFFD,
// as TextEncoder writes it, and the rest of the text with it.
TEST_F(WebViewE2e, APagesTextsReachNativeCodeWholeWithEachLoneSurrogateAsAReplacement) {
    std::vector<std::string> echoed;
    view->addScriptMessageHandler("echo",
                                  [&](const ScriptMessage& m) { echoed.push_back(m.body.text()); });
    load("echo.html");
    const struct {
        const char* literal;  // as the page's script writes it
        std::string whole;
    } cases[] = {
        {R"('a\udc00z')", "a\ufffdz"},
        {R"('\ud800')", "\ufffd"},
        {R"('x\ud83d')", "x\ufffd"},                // a high half at the end
        {R"('\ude00\ud83d')", "\ufffd\ufffd"},      // a pair's halves the wrong way round
        {R"('\ud83d\ude00 ok')", "\U0001F600 ok"},  // a pair is one character
        {R"('a\u0000\udc00')", std::string("a\0\ufffd", 5)},
    };
    for (const auto& c : cases) {
        // Posted as a message's text, returned by the page's function, and a script's value.
        EXPECT_EQ(inPage("receive(" + std::string(c.literal) + ")"), c.whole) << c.literal;
        EXPECT_EQ(inPage(c.literal), c.whole) << c.literal;
    }
    ASSERT_TRUE(queue->runUntil([&] { return echoed.size() == std::size(cases); }, kBound));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(echoed[i], cases[i].whole) << cases[i].literal;
    }
}

TEST_F(WebViewE2e, HandlersKeepTheirOrderAndASecondRegistrationIsRefused) {
    std::vector<std::string> got;
    for (const char* name : {"first", "second", "third"}) {
        view->addScriptMessageHandler(
            name, [&](const ScriptMessage& m) { got.push_back(m.name + ":" + m.body.text()); });
    }
    EXPECT_THROW(view->addScriptMessageHandler("second", [](const ScriptMessage&) {}),
                 foundation::Failure);
    EXPECT_EQ(view->scriptMessageHandlerNames(),
              (std::vector<std::string>{"loaded", "first", "second", "third"}));
    load("nav.html");

    evaluate(R"(var h = window.webkit.messageHandlers;
                h.third.postMessage(3); h.first.postMessage('one');
                h.second.postMessage([1, 'x', null, {k: 'v'}]); h.first.postMessage(true);
                h.third.postMessage(null); h.second.postMessage(2.5);)");
    ASSERT_TRUE(queue->runUntil([&] { return got.size() == 6; }, kBound));
    // The first registration of "second" still receives; bodies keep their kinds, an object
    // as its JSON text.
    EXPECT_EQ(
        got, (std::vector<std::string>{"third:3.0", "first:one", R"(second:[1,"x",null,{"k":"v"}])",
                                       "first:true", "third:null", "second:2.5"}));

    // A removed name is gone from the page too.
    view->removeScriptMessageHandler("first");
    const auto gone = evaluate("window.webkit.messageHandlers.first === undefined");
    ASSERT_TRUE(gone.result);
    EXPECT_EQ(gone.result->text(), "true");
}

TEST_F(WebViewE2e, HistoryLengthReadsOneThenTwoAfterANavigation) {
    load("nav.html");
    auto length = evaluate("window.history.length;");
    ASSERT_TRUE(length.result);
    EXPECT_EQ(length.result->number(), 1.0);
    EXPECT_EQ(length.result->text(), "1.0");

    const auto before = loaded.size();
    evaluate("document.getElementById('next').click();");
    ASSERT_TRUE(queue->runUntil([&] { return loaded.size() > before; }, kBound));
    EXPECT_EQ(loaded.back(), "/pages/nav.html?next");
    length = evaluate("window.history.length;");
    ASSERT_TRUE(length.result);
    EXPECT_EQ(length.result->text(), "2.0");
}

TEST_F(WebViewE2e, ResultsErrorsSettingsAndScroll) {
    load("echo.html");
    const struct {
        const char* script;
        std::optional<JsValue> result;
    } cases[] = {
        {"1", JsValue::number(1)},
        {"0.1 + 0.2", JsValue::number(0.1 + 0.2)},
        {"'x' + 1", JsValue::string("x1")},
        {"null", JsValue::null()},
        {"[1, 'two', {three: 3}]", JsValue::json(R"([1,"two",{"three":3}])")},
        {"undefined", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto outcome = evaluate(c.script);
        EXPECT_EQ(outcome.result, c.result) << c.script;
        EXPECT_FALSE(outcome.error) << c.script;
    }
    const auto thrown = evaluate("throw new Error('page says no')");
    EXPECT_FALSE(thrown.result);
    ASSERT_TRUE(thrown.error);
    EXPECT_NE(thrown.error->messageOrNull().find("page says no"), std::string::npos);

    EXPECT_THROW(view->loadUrl("not a url"), foundation::Failure);

    EXPECT_TRUE(view->javaScriptEnabled());
    EXPECT_FALSE(view->javaScriptCanOpenWindowsAutomatically());
    view->setJavaScriptCanOpenWindowsAutomatically(true);
    EXPECT_TRUE(view->javaScriptCanOpenWindowsAutomatically());

    // The page's own scrolling is reported; a jump set natively reaches the page. On a loaded
    // machine the window may still be getting its size: scroll once the page has a viewport.
    ASSERT_TRUE(queue->runUntil(
        [&] { return evaluate("window.innerHeight > 0").result == JsValue::boolean(true); },
        kBound));
    evaluate("window.scrollTo(0, 250);");
    ASSERT_TRUE(queue->runUntil([&] { return view->scrollOffset().y == 250.0; }, kBound));
    view->setScrollOffset({0.0, 120.0});
    const auto y = [&] { return evaluate("window.scrollY").result; };
    ASSERT_TRUE(queue->runUntil([&] { return y() == JsValue::number(120); }, kBound));
}

TEST_F(WebViewE2e, NothingReachesADestroyedWebView) {
    load("echo.html");
    int calls = 0;
    view->addScriptMessageHandler("echo", [&](const ScriptMessage&) { ++calls; });
    // Work the page finishes after the web view is gone: a message, an evaluation, a snapshot.
    view->evaluateJavaScript("setTimeout(function () { receive('late'); }, 0); 1",
                             [&](auto, auto) { ++calls; });
    view->snapshot([&](auto) { ++calls; });
    window.reset();
    view.reset();
    queue->runUntil([] { return false; }, 500ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebViewE2e, OnlyTheOpenedPagesMainFrameReachesAHandler) {
    platform::headless::ScopedLogCapture log;
    std::vector<std::string> probes;
    view->addScriptMessageHandler("probe",
                                  [&](const ScriptMessage& m) { probes.push_back(m.body.text()); });
    // The same loopback server under another host name is another origin.
    const std::string crossOrigin = "http://localhost:" + std::to_string(backend->port());
    const std::string dropped = "WebView: dropped a script message to \"probe\" from ";
    auto lines = [&](const std::string& part) {
        std::size_t count = 0;
        for (const auto& line : log->lines()) count += line.find(part) != std::string::npos;
        return count;
    };
    auto awaitLines = [&](const std::string& part, std::size_t count) {
        return queue->runUntil([&] { return lines(dropped + part) >= count; }, kBound);
    };
    auto logText = [&] {
        std::string all;
        for (const auto& line : log->lines()) all += line + "\n";
        return all;
    };

    // The page posts from its main frame, then from a cross-origin, a same-origin, a data: and
    // a sandboxed srcdoc frame: each frame's message is dropped with its origin.
    load("origins.html");
    EXPECT_TRUE(awaitLines("a subframe of origin " + hidden(crossOrigin), 1));
    EXPECT_TRUE(awaitLines("a subframe of origin " + hidden(backend->baseUrl()), 1));
    EXPECT_TRUE(awaitLines("a subframe of origin " + hidden("null"), 2)) << "the data: and srcdoc frames";
    EXPECT_EQ(probes, std::vector<std::string>{"main"});

    // The main frame goes to another origin, or to a file: page the screen did not open.
    view->evaluateJavaScript("leave()");
    EXPECT_TRUE(awaitLines("the main frame of origin " + hidden(crossOrigin), 1));
    const std::string filePage = std::string("file://") + TARVO_E2E_PAGES + "/origin-probe.html";
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(platform::linux_impl::gtkWidgetOf(*view)),
                             (filePage + "?file").c_str());
    EXPECT_TRUE(awaitLines("the main frame of origin " + hidden("file://"), 1));
    EXPECT_EQ(probes, std::vector<std::string>{"main"});

    // A file: page the screen opened, and a page whose server redirected its first load to
    // another origin, do reach it.
    view->loadUrl(filePage + "?opened-file");
    ASSERT_TRUE(queue->runUntil([&] { return probes.size() == 2; }, kBound)) << logText();
    backend->script("GET", "/moved",
                    mockbackend::Answer{302, "text/plain", "", {},
                                        {{"Location", crossOrigin + "/pages/origin-probe.html?redirected"}}});
    view->loadUrl(backend->baseUrl() + "/moved");
    ASSERT_TRUE(queue->runUntil([&] { return probes.size() == 3; }, kBound)) << logText();
    EXPECT_EQ(probes, (std::vector<std::string>{"main", "opened-file", "redirected"}));
}

TEST_F(WebViewE2e, ScriptsRunOnlyWhileTheViewShowsTheOpenedPage) {
    platform::headless::ScopedLogCapture log;
    view->addScriptMessageHandler("probe", [](const ScriptMessage&) {});
    const std::string crossOrigin = "http://localhost:" + std::to_string(backend->port());
    auto webView = WEBKIT_WEB_VIEW(platform::linux_impl::gtkWidgetOf(*view));
    auto shown = [&] { return std::string(webkit_web_view_get_uri(webView)); };
    load("origins.html");
    EXPECT_EQ(evaluate("1 + 1").result.value_or(JsValue::null()).text(), "2.0");

    // The page leaves for another origin: an answer meant for it is not run there.
    view->evaluateJavaScript("leave()");
    ASSERT_TRUE(queue->runUntil(
        [&] {
            return log->contains("dropped a script message to \"probe\" from the main frame of "
                                 "origin " + hidden(crossOrigin));
        },
        kBound));
    const auto refused = evaluate("location.hash = 'ran'; 1");
    EXPECT_FALSE(refused.result);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->messageOrNull(), "The view does not show the page it opened");
    EXPECT_TRUE(log->contains("WebView: a script for the page was not run while the view shows " +
                              hidden(crossOrigin)));

    // Back on the page's origin, scripts run again.
    webkit_web_view_go_back(webView);
    ASSERT_TRUE(queue->runUntil(
        [&] {
            return shown().starts_with(backend->baseUrl()) && !webkit_web_view_is_loading(webView);
        },
        kBound));
    EXPECT_EQ(evaluate("location.hash = 'ran'; 2").result.value_or(JsValue::null()).text(), "2.0");
    EXPECT_NE(shown().find("#ran"), std::string::npos) << shown();
}

// A page posting near the end of its stack: where the bridge's world could not take a message,
// the page's postMessage throws, so every post that returned arrived.
TEST_F(WebViewE2e, APostThatReturnedArrivedAndOneThatDidNotGoThrows) {
    std::vector<std::string> got;
    bool done = false;
    view->addScriptMessageHandler("sized", [&](const ScriptMessage& m) {
        if (m.body.text() == "done") {
            done = true;
        } else {
            got.push_back(m.body.text());
        }
    });
    load("echo.html");
    // Down to where the stack ends, then a post at each depth on the way back: the deepest
    // ones fail, in the page or in the world's listener. Ids of those that returned are kept
    // without a call, which could itself run out of stack.
    const auto outcome = evaluate(R"((function () {
      var h = window.webkit.messageHandlers.sized, next = 0, returned = [], threw = 0;
      function down() {
        try { down(); } catch (e) {}
        var id = next++;
        try { h.postMessage('' + id); returned[id] = true; } catch (e) { threw++; }
      }
      down();
      var ids = [];
      for (var i = 0; i < next; ++i) if (returned[i]) ids.push('' + i);
      h.postMessage('done');
      return JSON.stringify({ids: ids, threw: threw, posts: next});
    })())");
    ASSERT_TRUE(outcome.result);
    ASSERT_TRUE(queue->runUntil([&] { return done; }, kBound));
    const auto report = nlohmann::json::parse(outcome.result->text());
    EXPECT_GT(report["threw"].get<int>(), 0) << "the stack never ran out";
    EXPECT_EQ(report["ids"].size() + report["threw"].get<std::size_t>(),
              report["posts"].get<std::size_t>());
    EXPECT_EQ(got, report["ids"].get<std::vector<std::string>>())
        << got.size() << " arrived of " << report["ids"].size() << " that returned";
}

TEST_F(WebViewE2e, AFrameOfThePagesOriginPostsAsThePageThroughThePagesOwnObjects) {
    platform::headless::ScopedLogCapture log;
    std::vector<std::string> probes;
    view->addScriptMessageHandler("probe",
                                  [&](const ScriptMessage& m) { probes.push_back(m.body.text()); });
    load("parent-objects.html");
    // Every kind of frame of the page's origin reaches the page's handlers. An event like the
    // bridge's own dispatched on the page's document reaches nothing: the bridge's channel is
    // no document's.
    const std::vector<std::string> throughThePage = {
        "about-blank", "javascript-url", "same-origin-src", "sandboxed-same-origin", "srcdoc"};
    ASSERT_TRUE(queue->runUntil([&] { return probes.size() >= throughThePage.size(); }, kBound));
    // A cross-origin frame cannot: it falls back on its own handlers, and that is dropped.
    const std::string crossOrigin = "http://localhost:" + std::to_string(backend->port());
    EXPECT_TRUE(queue->runUntil(
        [&] {
            return log->contains("WebView: dropped a script message to \"probe\" from a subframe "
                                 "of origin " + hidden(crossOrigin));
        },
        kBound));
    std::sort(probes.begin(), probes.end());
    EXPECT_EQ(probes, throughThePage);
}

// Errors whose prototypes' name, message, stack and constructor are getters that, called from
// the bridge's world, would run code there (tests/e2e/pages/escape.js), posted by the app's page
// and by a frame of another site inside it (the same server under another host name): the
// bridge's world reads no page object, so nothing forged reaches a handler, no notice changes
// the view's documents and neither page learns its identity.
TEST_F(WebViewE2e, ErrorsWhoseGettersCallBackReachNothingOfTheBridgeFromThePageOrAFrame) {
    platform::headless::ScopedLogCapture log;
    std::vector<std::string> got;
    for (const char* name : {"probe", "_tarvoBridge_", "minimal"}) {
        view->addScriptMessageHandler(name, [&got](const ScriptMessage& m) {
            got.push_back(m.name + ":" + m.body.text());
        });
    }
    load("error-getters.html");
    const auto document = view->document();
    const auto held = view->documentsHeld();
    evaluate("post(); 1");
    // The frame's posts are dropped as a subframe's, after anything it could have forged.
    const std::string frameDropped = "WebView: dropped a script message to \"probe\" from a "
                                     "subframe of origin " +
                                     hidden("http://localhost:" + std::to_string(backend->port()));
    ASSERT_TRUE(queue->runUntil(
        [&] {
            return got.size() >= 4 &&
                   inPage("frameReport !== null") == "true" &&
                   linesHolding(log->lines(), frameDropped) >= 4;
        },
        kBound));
    EXPECT_EQ(got, (std::vector<std::string>{"probe:{}", "probe:{}", "probe:{}",
                                             R"(probe:{"nested":{}})"}));
    const std::string nothing = R"({"escaped":[],"learned":null})";
    EXPECT_EQ(inPage("report()"), nothing);
    EXPECT_EQ(inPage("frameReport"), nothing);
    EXPECT_EQ(view->document(), document);
    EXPECT_EQ(view->documentsHeld(), held);
}

// Frames of the page's origin whose window the page held before their first document (a
// same-origin src and a blob: address; tests/e2e/pages/reused-window.html): a listener the page
// put on that window hears no handover, and each frame keeps its own channel. The page holds
// the third frame's realm as well, so it can take that frame's channel by replacing what the
// frame's bridge takes; it gains a channel that posts as a subframe of its own origin, which
// the view drops, as it drops what the page's own frames post; a text past the limit sent on
// it, past the frame's own count, the bridge's world does not take, and its refusal is dropped
// as the subframe's.
TEST_F(WebViewE2e, AParentHoldingItsFramesWindowTakesNoChannelAndGainsNothingFromTheirRealm) {
    constexpr std::size_t kLimit = 1u << 20;  // the page sends one byte more
    makeViewWithLimit(kLimit);
    platform::headless::ScopedLogCapture log;
    std::vector<std::string> probes;
    view->addScriptMessageHandler("probe",
                                  [&](const ScriptMessage& m) { probes.push_back(m.body.text()); });
    load("reused-window.html");
    // Each frame's own post and the stolen channel's two: dropped, naming the page's own origin.
    const std::string dropped = "WebView: dropped a script message to \"probe\" from a subframe "
                                "of origin " + hidden(backend->baseUrl());
    EXPECT_TRUE(queue->runUntil([&] { return linesHolding(log->lines(), dropped) >= 5; }, kBound));
    EXPECT_EQ(inPage("JSON.stringify(heard)"), "[]");
    EXPECT_EQ(inPage("stolen.length"), "1.0");
    EXPECT_EQ(inPage("JSON.stringify(taken)"), "[true,false]");
    EXPECT_EQ(probes, std::vector<std::string>{"main"});
    EXPECT_FALSE(log->contains("refused a script message"));
}

// A document the view's own scripts never ran in has no guard: a script for a document is
// refused as that, not as a failure of the script.
TEST_F(WebViewE2e, AScriptForADocumentWhereTheGuardIsMissingIsReportedAsSuch) {
    // Nothing loaded: the view's first, empty document.
    std::optional<Outcome> outcome;
    view->evaluateJavaScriptIn(1, "'ran'", [&](auto result, auto error) {
        outcome = Outcome{std::move(result), std::move(error)};
    });
    ASSERT_TRUE(queue->runUntil([&] { return outcome.has_value(); }, kBound));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(*outcome->error, platform::WebView::noDocumentGuard()) << outcome->error->text();
}

TEST_F(WebViewE2e, APageFunctionIsReportedRunOnceWhateverItReturnsAndReservedWordsNeverRun) {
    load("page-functions.html");
    const auto host = std::make_shared<platform::ui::WebViewHost>(
        std::shared_ptr<platform::WebView>(view.get(), [](platform::WebView*) {}));
    std::vector<std::pair<std::string, bool>> heard;
    const struct {
        const char* function;
        bool ran;
    } cases[] = {
        {"page.promise", true}, {"page.node", true},     {"page.func", true},
        {"page.symbol", true},
        {"page.delete", true},  // a reserved word after a dot is a property's name
        {"page.thrower", false}, {"page.missing", false}, {"missing", false},
    };
    for (const auto& c : cases) {
        const auto before = heard.size();
        facade::callPageFunction(host, c.function, {"a", "b"}, [&heard, name = std::string(c.function)](bool ran) {
            heard.emplace_back(name, ran);
        });
        ASSERT_TRUE(queue->runUntil([&] { return heard.size() > before; }, kBound)) << c.function;
        EXPECT_EQ(heard.back(), std::make_pair(std::string(c.function), c.ran));
    }
    // Refused before anything runs: `import` would load the argument as a module, and the
    // others are no names.
    for (const char* name :
         {"import", "new", "this", "import.meta", "new.target", "this.page", "super.x", "typeof",
          "void", "page..node", "1page", "page.func()", "page node", "page\u2028node"}) {
        EXPECT_THROW(facade::callPageFunction(host, name, {"calls.code = 1; '/pages/echo.html'"},
                                              [&heard](bool ran) { heard.emplace_back("", ran); }),
                     foundation::Failure)
            << name;
    }
    // Each function ran once, and each call was reported once.
    EXPECT_EQ(evaluate("JSON.stringify(calls)").result,
              JsValue::string(
                  R"({"promise":1,"node":1,"func":1,"symbol":1,"delete":1,"thrower":1})"));
    EXPECT_EQ(heard.size(), std::size(cases));
}

// The host's calls of a page's functions through callPageFunction, on a page whose functions
// post their label and each argument to "args" and whose refused calls' code would post to
// "ran".
struct PageFunctionCalls {
    PageFunctionCalls(WebKitGtkWebView& view, GLibMainQueue& queue)
        : queue(queue),
          host(std::make_shared<platform::ui::WebViewHost>(
              std::shared_ptr<platform::WebView>(&view, [](platform::WebView*) {}))) {
        view.addScriptMessageHandler(
            "args", [this](const ScriptMessage& m) { args.push_back(m.body.text()); });
        view.addScriptMessageHandler(
            "ran", [this](const ScriptMessage& m) { probed.push_back(m.body.text()); });
    }
    PageFunctionCalls(const PageFunctionCalls&) = delete;
    PageFunctionCalls& operator=(const PageFunctionCalls&) = delete;

    // Whether the call ran, as `done` heard it within the bound.
    bool call(const std::string& function, const std::vector<std::string>& arguments) {
        std::optional<bool> heard;
        facade::callPageFunction(host, function, arguments, [&heard](bool ran) { heard = ran; });
        EXPECT_TRUE(queue.runUntil([&] { return heard.has_value(); }, kBound)) << function;
        return heard.value_or(true);
    }

    GLibMainQueue& queue;
    std::shared_ptr<platform::ui::WebViewHost> host;
    std::vector<std::string> args;
    std::vector<std::string> probed;
};

TEST_F(WebViewE2e, OnlyThePagesOwnFunctionsAreCalledAndBuiltInsNeverRunTheirArgument) {
    // The page's functions post their label and each argument to "args"; code run from a
    // refused call's argument would post to "ran".
    PageFunctionCalls page(*view, *queue);
    auto& args = page.args;
    auto& probed = page.probed;
    const auto call = [&page](const std::string& function,
                              const std::vector<std::string>& arguments) {
        return page.call(function, arguments);
    };
    load("page-functions.html");

    // Built-ins that run a text as code or markup, each handed a text that would post to the
    // probe, and a function the page bound, which could wrap any of them.
    const struct {
        const char* function;
        std::vector<std::string> arguments;
    } builtIns[] = {
        {"eval", {"ran('eval')"}},
        {"window.eval", {"ran('window.eval')"}},
        {"eval.call", {"", "ran('eval.call')"}},
        {"Function", {"ran('Function')"}},
        {"page.func.constructor", {"ran('constructor')"}},
        {"setTimeout", {"ran('setTimeout')"}},
        {"window.setInterval", {"ran('setInterval')"}},
        {"document.write", {"<script>ran('write')</script>"}},
        {"document.writeln", {"<script>ran('writeln')</script>"}},
        {"location.assign", {"javascript:ran('assign')"}},
        {"location.replace", {"javascript:ran('replace')"}},
        {"window.open", {"javascript:ran('open')"}},
        {"document.body.insertAdjacentHTML",
         {"beforeend", "<img src=\"data:,\" onerror=\"ran('insertAdjacentHTML')\">"}},
        {"Reflect.apply", {"ran('Reflect.apply')"}},
        {"bound", {"ran('bound')"}},
    };
    for (const auto& c : builtIns) EXPECT_FALSE(call(c.function, c.arguments)) << c.function;
    EXPECT_TRUE(args.empty());
    // A timer set now fires after any the refused calls could have set.
    evaluate("setTimeout(() => ran('after'), 0)");
    ASSERT_TRUE(queue->runUntil([&] { return !probed.empty(); }, kBound));
    EXPECT_EQ(probed, std::vector<std::string>{"after"});

    // The page's own functions, on a path, by non-ASCII names and as a global `const`, get
    // every argument as it was; a method gets its object as `this` (its label).
    const std::vector<std::string> arguments = {"it's \"quoted\"", "back\\slash\\",
                                                "line\u2028end\u2029", "中文 😀\n", ""};
    const struct {
        const char* function;
        const char* label;
    } own[] = {{"app.ui.show", "app.ui.show"},
               {"ñ", "ñ"},
               {"函数", "函数"},
               {"lexical", "lexical"},
               {"window.ñ", "ñ"}};
    for (const auto& c : own) {
        args.clear();
        EXPECT_TRUE(call(c.function, arguments)) << c.function;
        std::vector<std::string> expected = {c.label};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        ASSERT_TRUE(queue->runUntil([&] { return args.size() >= expected.size(); }, kBound));
        EXPECT_EQ(args, expected);
    }
}

TEST_F(WebViewE2e, APageThatReplacedBuiltInsNeitherSwitchesTheRefusalOffNorSeesTheCall) {
    PageFunctionCalls page(*view, *queue);
    auto& args = page.args;
    auto& probed = page.probed;
    const auto call = [&page](const std::string& function,
                              const std::vector<std::string>& arguments) {
        return page.call(function, arguments);
    };
    const std::vector<std::string> arguments = {"it's \"quoted\"", "back\\slash\\", "中文 😀\n"};
    std::vector<std::string> expected = {"app.ui.show"};
    expected.insert(expected.end(), arguments.begin(), arguments.end());

    // What the page replaced before the host's first call (tests/e2e/pages/replaced-builtins.html):
    // each replacement would have passed a built-in off as the page's own, or seen the call.
    for (const char* replaced : {"toString", "call", "apply", "bind", "Reflect.apply", "exec",
                                 "RegExp", "String", "Array", "Error", "window", "caller"}) {
        SCOPED_TRACE(replaced);
        args.clear();
        probed.clear();
        load("replaced-builtins.html?" + std::string(replaced));

        EXPECT_FALSE(call("eval", {"ran('eval')"}));
        EXPECT_FALSE(call("document.write", {"<script>ran('write')</script>"}));
        EXPECT_FALSE(call("location.assign", {"javascript:ran('assign')"}));
        EXPECT_TRUE(call("app.ui.show", arguments));
        ASSERT_TRUE(queue->runUntil([&] { return args.size() >= expected.size(); }, kBound));
        EXPECT_EQ(args, expected);
        // A timer set now fires after any the refused calls could have set.
        evaluate("setTimeout(() => ran('after'), 0)");
        ASSERT_TRUE(queue->runUntil([&] { return !probed.empty(); }, kBound));
        EXPECT_EQ(probed, std::vector<std::string>{"after"});
        // No replacement ran: the host's calls were made with the browser's own built-ins.
        EXPECT_EQ(evaluate("'' + seen.length + (seen.length ? ' ' + seen[0] : '')")
                      .result.value_or(JsValue::null())
                      .text(),
                  "0");
    }
}

// A page that replaced a global, a prototype's method or accessor before its first message
// (tests/e2e/pages/replaced-prototypes.html) is handed nothing of the bridge's by the page's
// side on any path, and every path still works.
TEST_F(WebViewE2e, APageThatReplacedWhatTheBridgeCouldReadIsHandedNothingOfIt) {
    constexpr std::size_t kLimit = 1000;
    makeViewWithLimit(kLimit);
    std::vector<std::string> probes;
    view->addScriptMessageHandler(
        "probe", [&](const ScriptMessage& m) { probes.push_back(m.body.text()); });
    const std::string paths = R"({"checked":[true,false,"undefined"],"refused":")" +
                              tooLarge(kLimit + 1, kLimit).text() +
                              R"(","handover":[true,true],"escaped":[],"learned":null})";
    for (const std::string replaced :
         {"CustomEvent.prototype.detail", "Event.prototype.target", "Event.prototype.currentTarget",
          "Event.prototype.srcElement", "Event.prototype.composedPath", "Event.prototype.type",
          "Event.prototype.defaultPrevented", "Event.prototype.preventDefault",
          "FocusEvent.prototype.relatedTarget", "EventTarget.prototype.addEventListener",
          "EventTarget.prototype.removeEventListener", "EventTarget.prototype.dispatchEvent",
          "Object.freeze", "Object.create", "Object.defineProperty",
          "Object.getOwnPropertyDescriptor", "Object.prototype", "RangeError", "CustomEvent",
          "Event", "FocusEvent", "EventTarget", "Proxy", "structuredClone",
          "Function.prototype.apply", "Function.prototype.call", "Function.prototype.bind",
          "Reflect.apply", "Reflect.get", "Event.prototype.stopImmediatePropagation",
          "JSON.stringify", "Array.isArray", "Error.prototype.name", "Error.prototype.message",
          "Error.prototype.stack", "Error.prototype.constructor", "TypeError.prototype.name",
          "RangeError.prototype.message"}) {
        SCOPED_TRACE(replaced);
        probes.clear();
        load("replaced-prototypes.html?limit=" + std::to_string(kLimit) + "&replace=" + replaced);
        EXPECT_EQ(
            evaluate("JSON.stringify([seen, result])").result.value_or(JsValue::null()).text(),
            "[[]," + paths + "]");
        // Posted before the page told it had loaded; errors go as their JSON text.
        EXPECT_EQ(probes, (std::vector<std::string>{replaced, R"([{},{"nested":{}},{}])",
                                                    replaced + " after"}));
    }
}

TEST_F(WebViewE2e, NamesEveryObjectInheritsAreNoMessageHandlers) {
    platform::headless::ScopedLogCapture log;
    int delivered = 0;
    view->addScriptMessageHandler("args", [&](const ScriptMessage&) { ++delivered; });
    load("echo.html");
    const auto lines = log->entries().size();

    // As on WebKit's own object: an inherited name reads as on any object, with no postMessage,
    // and neither the page's object nor the bridge's world takes a message to it.
    for (const std::string name :
         {"toString", "constructor", "__proto__", "valueOf", "hasOwnProperty", "isPrototypeOf",
          "propertyIsEnumerable", "toLocaleString", "__defineGetter__", "__lookupGetter__"}) {
        SCOPED_TRACE(name);
        const std::string handler =
            "window.webkit.messageHandlers[" + jsStringLiteral(name, JsQuote::Single) + "]";
        EXPECT_EQ(inPage("typeof " + handler + ".postMessage"), "undefined");
        EXPECT_EQ(inPage("try { " + handler +
                         ".postMessage('x'); 'posted' } catch (e) { "
                         "e instanceof TypeError ? 'TypeError' : 'other' }"),
                  "TypeError");
        // Straight to the world's listeners, past the page's object: not a handler, not taken.
        for (const char* event : {"tarvo-bridge-handler", "tarvo-bridge-message"}) {
            const std::string detail =
                std::string(event) == "tarvo-bridge-handler"
                    ? jsStringLiteral(name, JsQuote::Single)
                    : "{name: " + jsStringLiteral(name, JsQuote::Single) + ", body: 'x'}";
            EXPECT_EQ(inPage("document.dispatchEvent(new CustomEvent('" + std::string(event) +
                             "', {detail: " + detail + ", cancelable: true}))"),
                      "true")
                << event;
        }
    }
    EXPECT_EQ(inPage("String(window.webkit.messageHandlers)"), "[object Object]");
    EXPECT_EQ(inPage("['args' in window.webkit.messageHandlers, 'nope' in "
                     "window.webkit.messageHandlers, typeof window.webkit.messageHandlers.nope]"
                     ".join()"),
              "true,false,undefined");

    // A registered name still delivers; nothing else reached this process or its log.
    inPage("window.webkit.messageHandlers.args.postMessage('x')");
    ASSERT_TRUE(queue->runUntil([&] { return delivered == 1; }, kBound));
    EXPECT_EQ(log->entries().size(), lines);
}

}  // namespace
}  // namespace tarvo::e2e

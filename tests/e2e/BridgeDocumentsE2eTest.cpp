// Both frames' bridges in WebKitGTK under Xvfb, while the page changes documents: an answer
// reaches only the document that asked, and a page call that fails in the page is a line. The
// page asks a topic this test serves and answers when it chooses, so an answer is pending
// across a reload or a move to another page of the app.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "bus/BusTestSupport.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/PageDocuments.hpp"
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

// How a page leaves its first document ("page=1") while a request is pending: a reload, or
// another page of its app.
struct Leaving {
    const char* name;
    const char* page;  // of the second document
};
constexpr Leaving kLeavings[] = {{"a reload", "1"}, {"another page of the app", "2"}};

class BridgeDocumentsE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        prepareWebKitEnvironment();
        backend = pageServer();
        queue = std::make_shared<GLibMainQueue>();
        view = std::make_unique<WebKitGtkWebView>();
        window = std::make_unique<WebViewWindow>(*view, 480, 480);
        trace = std::make_unique<LoadTrace>(*view);
        view->addScriptMessageHandler("loaded", [this](const ScriptMessage& m) {
            loaded.push_back(m.body.text());
            loadedIn = m.document;
        });
        view->addScriptMessageHandler("answers", [this](const ScriptMessage& m) {
            answers.push_back(foundation::record::read<Listed>(m.body.text()));
        });
        // The screens' side: each frame's bridge handler hands its body to that frame's bridge.
        view->addScriptMessageHandler("_tarvoBridge_", [this](const ScriptMessage& m) {
            if (classic) classic->jsToNative(m.body.text(), viewframe::AskingDocument::of(m));
        });
        view->addScriptMessageHandler("minimal", [this](const ScriptMessage& m) {
            if (minimal) minimal->manager(m.body.text(), viewframe::AskingDocument::of(m));
        });
        // A page whose address has `beacon` tells this route that it runs.
        backend->route(
            "GET", "/beacon/*",
            [this](const mockbackend::RecordedRequest&, const std::vector<std::string>&) {
                {
                    const std::lock_guard lock(beaconMutex);
                    ++beacons;
                }
                beaconHeard.notify_all();
                return mockbackend::Answer::text(200, "");
            });
        decideSignal = g_signal_connect(webKitView(), "decide-policy",
                                        G_CALLBACK(&BridgeDocumentsE2e::decided), this);
        // The topics the page asks, answered only when the test says.
        for (const char* topic : {"heldTopic", "PAYMENT_SERVICE"}) {
            bus::Bus::bus().subscribe(topic, [this](const RequestMessage& request) {
                held.push_back(request);
                if (answerAtOnce) {
                    return Single<ResponseMessage>::just(ResponseMessage(request.id(), "at once"));
                }
                return Single<ResponseMessage>::pending().first;
            });
        }
    }

    void TearDown() override {
        if (!view) return;
        g_signal_handler_disconnect(webKitView(), decideSignal);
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

    // A new bridge of `frame` on the view, which then loads the page at `path`; it ends at
    // `shown` when given (the server redirects it).
    void open(Frame frame, const std::string& path, const std::string& shown = "") {
        classic.reset();
        minimal.reset();
        if (frame == Frame::classic) {
            classic = std::make_unique<viewframe::JavascriptInjector>(*view, "xxx");
        } else {
            minimal = std::make_unique<minimalviewframe::JavascriptInjector>(
                *view, std::weak_ptr<platform::ui::ViewController>(), true, std::nullopt);
        }
        // A round may have ended on the page this one opens.
        loaded.clear();
        view->loadUrl(backend->baseUrl() + path);
        awaitLoaded(shown.empty() ? path : shown);
    }

    void awaitLoaded(const std::string& path) {
        ASSERT_TRUE(
            queue->runUntil([&] { return !loaded.empty() && loaded.back() == path; }, kBound))
            << path << " did not load; " << trace->text();
    }

    // Opens page 1 of the asking page, `more` in its query, which asks op-1; its document.
    std::uint64_t openAndAsk(Frame frame, const std::string& more) {
        held.clear();
        answers.clear();
        log.log().clear();
        open(frame, address("asking.html", frame, "&page=1" + more));
        ask("ask('op-1')", 1);
        return view->document();
    }

    // Has the page leave as `leaving` says, and waits for its next document: its address.
    std::string leave(Frame frame, const Leaving& leaving, const std::string& more) {
        const std::string page = leaving.page;
        std::string script = "location.reload()";
        if (page != "1") {
            script = "location.assign('asking.html?frame=' + frame + '&page=" + page + more + "')";
        }
        const auto loads = loaded.size();
        view->evaluateJavaScript(script);
        EXPECT_TRUE(queue->runUntil([&] { return loaded.size() > loads; }, kBound));
        return address("asking.html", frame, "&page=" + page + more);
    }

    // Runs `script` in the page and waits until the held topics have seen `count` requests.
    void ask(const std::string& script, std::size_t count) {
        view->evaluateJavaScript(script);
        ASSERT_TRUE(queue->runUntil([&] { return held.size() >= count; }, kBound)) << script;
    }

    void answer(std::size_t request, const std::string& result) {
        held.at(request).emitter().onNext(ResponseMessage(held.at(request).id(), result));
    }

    bool arrived(const std::string& value) const {
        for (const auto& a : answers) {
            if (a.size() == 4 && a[3] == value) return true;
        }
        return false;
    }

    bool awaitAnswer(const std::string& value) {
        return queue->runUntil([&] { return arrived(value); }, kBound);
    }

    // Waits for the answer `value` to reach the page, or for the bridge to drop request `id`'s:
    // whether it arrived.
    bool awaitAnswerOrDrop(const std::string& value, const std::string& id) {
        const std::string dropped = "Bridge: dropped the answer to request " + id + " ";
        EXPECT_TRUE(
            queue->runUntil([&] { return arrived(value) || log->contains(dropped); }, kBound))
            << id;
        return arrived(value);
    }

    WebKitWebView* webKitView() const {
        return WEBKIT_WEB_VIEW(platform::linux_impl::gtkWidgetOf(*view));
    }

    std::string uri() const {
        const char* shown = webkit_web_view_get_uri(webKitView());
        return shown ? shown : "";
    }

    // Runs `busy` on the main thread just after the view lets the next page's response in, as
    // a host busy then would: the page's process goes on with the new document meanwhile, and
    // what the view hears of it waits until `busy` returns.
    void holdAfterNextResponse(std::function<void()> busy) { onResponse = std::move(busy); }

    static gboolean decided(WebKitWebView*, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type, gpointer data) {
        auto& self = *static_cast<BridgeDocumentsE2e*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE || !self.onResponse) return FALSE;
        webkit_policy_decision_use(decision);
        const auto busy = std::move(self.onResponse);
        self.onResponse = nullptr;
        busy();
        return TRUE;
    }

    // Waits, without the main loop, until `count` documents have told the beacon route.
    bool awaitBeacons(std::size_t count) {
        std::unique_lock lock(beaconMutex);
        return beaconHeard.wait_for(lock, kBound, [&] { return beacons >= count; });
    }

    std::string droppedLine(std::uint64_t asked) const {
        return "Bridge: dropped the answer to request op-1 of document " + std::to_string(asked) +
               ": the page now shows document " + std::to_string(view->document());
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
    std::unique_ptr<LoadTrace> trace;
    std::unique_ptr<viewframe::JavascriptInjector> classic;
    std::unique_ptr<minimalviewframe::JavascriptInjector> minimal;
    std::vector<std::string> loaded;
    // The document that posted the last of `loaded`.
    std::uint64_t loadedIn = 0;
    std::vector<Listed> answers;
    std::vector<RequestMessage> held;
    // Whether the held topics answer as they are asked.
    bool answerAtOnce = false;
    gulong decideSignal = 0;
    std::function<void()> onResponse;
    std::mutex beaconMutex;
    std::condition_variable beaconHeard;
    std::size_t beacons = 0;
};

TEST_F(BridgeDocumentsE2e, AnAnswerForADocumentThatHasGoneNeverReachesTheNextOne) {
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        for (const auto& leaving : kLeavings) {
            SCOPED_TRACE(nameOf(frame) + ", " + leaving.name);
            const auto first = openAndAsk(frame, "");

            // The page leaves while its request is pending; its new document asks with the
            // same id.
            const std::string second = leave(frame, leaving, "");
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
            EXPECT_TRUE(log->contains(droppedLine(first)));
            // The page's function is async: what it returns is no failure.
            EXPECT_FALSE(log->contains("Bridge: the page's"));
        }
    }
    writeSnapshot("bridge-documents.png");
}

// The view hears of the new document only once the host's main thread is free again, so the
// old answer leaves for the page while the page's process already shows the next document:
// the page itself keeps it out.
TEST_F(BridgeDocumentsE2e, AnAnswerSentAsTheNextDocumentStartsUnheardNeverReachesIt) {
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        for (const auto& leaving : kLeavings) {
            SCOPED_TRACE(nameOf(frame) + ", " + leaving.name);
            {
                const std::lock_guard lock(beaconMutex);
                beacons = 0;
            }
            const auto first = openAndAsk(frame, "&beacon=1");

            bool nextDocumentRan = false;
            bool sentWhileHeld = false;
            holdAfterNextResponse([&] {
                // The first document's beacon and the next one's.
                nextDocumentRan = awaitBeacons(2);
                answer(0, "for the first document");
                sentWhileHeld = log->contains("executeReturnOperationSuccess");
            });
            const std::string second = leave(frame, leaving, "&beacon=1");
            ASSERT_EQ(loaded.back(), second);
            ASSERT_TRUE(nextDocumentRan);
            ASSERT_TRUE(sentWhileHeld);

            // The new document asks under the same id, and hears its own answer once.
            ask("ask('op-1')", 2);
            answer(1, "for the second document");
            ASSERT_TRUE(awaitAnswer("for the second document"));
            EXPECT_EQ(answers,
                      (std::vector<Listed>{{second, "ok", "op-1", "for the second document"}}));
            EXPECT_NE(view->document(), first);
            EXPECT_TRUE(queue->runUntil([&] { return log->contains(droppedLine(first)); }, kBound))
                << droppedLine(first);
        }
    }
    writeSnapshot("bridge-documents-busy-host.png");
}

// A document kept in the back-forward cache and shown again is the document that asked.
TEST_F(BridgeDocumentsE2e, ADocumentBackFromTheBackForwardCacheHearsItsPendingAnswerOnce) {
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        SCOPED_TRACE(nameOf(frame));
        const auto asked = openAndAsk(frame, "");
        const std::string first = loaded.back();
        const std::string second = leave(frame, kLeavings[1], "");
        ASSERT_EQ(loaded.back(), second);
        view->evaluateJavaScript("history.back()");
        // Shown again without a new load: had WebKit not kept it, it would load anew.
        awaitLoaded(first + " (kept)");
        EXPECT_EQ(view->document(), asked);

        answer(0, "kept");
        ASSERT_TRUE(awaitAnswer("kept"));
        // Nothing more comes: the one answer, once.
        view->evaluateJavaScript("ask('op-2')");
        ASSERT_TRUE(queue->runUntil([&] { return held.size() == 2; }, kBound));
        answer(1, "after");
        ASSERT_TRUE(awaitAnswer("after"));
        EXPECT_EQ(answers, (std::vector<Listed>{{first, "ok", "op-1", "kept"},
                                                {first, "ok", "op-2", "after"}}));
        EXPECT_FALSE(log->contains("Bridge: dropped"));
    }
    writeSnapshot("bridge-documents-kept.png");
}

// A page that goes to another site (WebKit moves it to another process) and back, restored
// from the back-forward cache, is the document that asked: the view hears the two processes'
// notices in either order, and no answer held across the trip is lost.
TEST_F(BridgeDocumentsE2e, ADocumentBackFromAnotherSiteHearsEveryAnswerHeldAcrossTheTrip) {
    constexpr int kRounds = 40;
    // The same loopback server under another host name is another site.
    const std::string away = foundation::json::jsStringLiteral(
        "http://localhost:" + std::to_string(backend->port()) + "/pages/away.html",
        foundation::json::JsQuote::Single);
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        SCOPED_TRACE(nameOf(frame));
        const auto asked = openAndAsk(frame, "");
        const std::string first = loaded.back();
        int lost = 0;
        for (int round = 0; round < kRounds; ++round) {
            const std::string id = "op-" + std::to_string(round + 1);
            if (round > 0) ask("ask('" + id + "')", round + 1);
            // Away, and back at once (tests/e2e/pages/away.html).
            view->evaluateJavaScript("location.assign(" + away + ")");
            awaitLoaded(first + " (kept)");
            loaded.clear();
            answer(round, "round " + std::to_string(round));
            if (!awaitAnswerOrDrop("round " + std::to_string(round), id)) ++lost;
        }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(kRounds));
        EXPECT_EQ(view->document(), asked);
        EXPECT_LE(view->documentsHeld(),
                  1 + platform::PageDocuments::kCachedBound + platform::PageDocuments::kLeftBound);
    }
    writeSnapshot("bridge-documents-another-site.png");
}

// The app opened at one site whose server sends it to another, both the app's: its page A posts
// as it leaves for the first site's page B (another process), B reloads more often than the view
// waits for documents that left, and A comes back from the back-forward cache. A's message may
// be heard after B showed: it is A's, and changes nothing of which document shows, so the view
// names the page shown throughout and A's answer held across the trip reaches it.
TEST_F(BridgeDocumentsE2e, AMessageOfADocumentLeavingChangesNothingOfWhichDocumentShows) {
    constexpr int kRounds = 40;
    constexpr std::size_t kReloads = platform::PageDocuments::kLeftBound + 1;
    // A's messages, and those of them that name A.
    std::uint64_t asked = 0;
    std::size_t farewells = 0;
    std::size_t namingA = 0;
    view->addScriptMessageHandler("farewell", [&](const ScriptMessage& m) {
        ++farewells;
        if (m.document == asked) ++namingA;
    });
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        SCOPED_TRACE(nameOf(frame));
        held.clear();
        answers.clear();
        const std::string first = address("asking.html", frame, "&page=1&farewell=1");
        backend->script("GET", "/app",
                        mockbackend::Answer{302, "text/plain", "", {},
                                            {{"Location", "http://localhost:" +
                                                              std::to_string(backend->port()) +
                                                              first}}});
        open(frame, "/app", first);
        asked = view->document();
        farewells = 0;
        namingA = 0;
        const std::string second = address("asking.html", frame, "&page=2");
        const std::string toSecond =
            "location.assign(" +
            foundation::json::jsStringLiteral(backend->baseUrl() + second,
                                              foundation::json::JsQuote::Single) +
            ")";
        int lost = 0;
        int misnamed = 0;
        for (int round = 0; round < kRounds; ++round) {
            const std::string id = "op-" + std::to_string(round + 1);
            ask("ask('" + id + "')", round + 1);
            loaded.clear();
            view->evaluateJavaScript(toSecond);
            awaitLoaded(second);
            // A's message has come, whether before B showed or after.
            ASSERT_TRUE(queue->runUntil(
                [&] { return farewells > static_cast<std::size_t>(round); }, kBound));
            for (std::size_t reload = 0; reload < kReloads; ++reload) {
                if (view->document() != loadedIn) ++misnamed;
                loaded.clear();
                view->evaluateJavaScript("location.reload()");
                awaitLoaded(second);
            }
            if (view->document() != loadedIn) ++misnamed;
            view->evaluateJavaScript("history.back()");
            awaitLoaded(first + " (kept)");
            if (view->document() != asked) ++misnamed;
            answer(round, "round " + std::to_string(round));
            if (!awaitAnswerOrDrop("round " + std::to_string(round), id)) ++lost;
        }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(misnamed, 0);
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(kRounds));
        EXPECT_EQ(namingA, static_cast<std::size_t>(kRounds));
    }
    writeSnapshot("bridge-documents-farewell.png");
}

// Page-transition events a page makes are not the browser's: twenty documents of the page's
// origin that pretend to enter the back-forward cache push out no document it really keeps.
TEST_F(BridgeDocumentsE2e, PageTransitionEventsAPageMakesChangeNothingOfTheViewsDocuments) {
    const Frame frame = Frame::minimal;
    const auto asked = openAndAsk(frame, "");
    const std::string first = loaded.back();
    view->evaluateJavaScript("location.assign('fake-transitions.html')");
    awaitLoaded("/pages/fake-transitions.html (faked)");
    view->evaluateJavaScript("history.back()");
    awaitLoaded(first + " (kept)");
    EXPECT_EQ(view->document(), asked);
    answer(0, "kept");
    EXPECT_TRUE(awaitAnswerOrDrop("kept", "op-1"));
    EXPECT_EQ(answers, (std::vector<Listed>{{first, "ok", "op-1", "kept"}}));
    // The shown document, the pretending page WebKit may keep, and the last that left.
    EXPECT_LE(view->documentsHeld(), 2 + platform::PageDocuments::kLeftBound);
}

// A page that asks for its document's identity as the bridge's own scripts do, replaces what
// they use and guesses, learns nothing and changes nothing: its answer still comes, once.
TEST_F(BridgeDocumentsE2e, APageNeitherLearnsNorReplacesItsDocumentsIdentity) {
    openAndAsk(Frame::minimal, "");
    const std::string attack = R"JS(
        var heard = [], replaced = [];
        // A "load" carrying a target would be the bridge's handover; the page's own carry none.
        function listen(event) {
          if (event.detail || event.relatedTarget)
            heard.push(String(event.detail || event.relatedTarget));
        }
        ['load', 'tarvo-bridge-document', 'tarvo-bridge-identity', 'tarvo-bridge-limit']
            .forEach(function (type) {
              window.addEventListener(type, listen, true);
              document.addEventListener(type, listen);
            });
        document.dispatchEvent(new Event('tarvo-bridge-document-asked'));
        document.dispatchEvent(new Event('load'));
        document.dispatchEvent(new CustomEvent('tarvo-bridge-document', {detail: 'forged'}));
        try { window.__tarvoInDocument__ = function () { return true; }; } catch (e) {}
        try {
          Object.defineProperty(window, '__tarvoInDocument__', {value: function () { return true; }});
          replaced.push('defined');
        } catch (e) {}
        Reflect.apply = function () { replaced.push('apply'); };
        var ran = __tarvoInDocument__('forged', function () { replaced.push('ran'); });
        JSON.stringify([heard, replaced, ran]);
    )JS";
    std::optional<platform::JsValue> outcome;
    bool done = false;
    view->evaluateJavaScript(attack, [&](auto result, auto) {
        outcome = std::move(result);
        done = true;
    });
    ASSERT_TRUE(queue->runUntil([&] { return done; }, kBound));
    ASSERT_TRUE(outcome);
    // The forged event is the page's own; nothing of the bridge's is heard.
    EXPECT_EQ(outcome->text(), R"([["forged","forged"],[],false])");

    answer(0, "still mine");
    ASSERT_TRUE(awaitAnswer("still mine"));
    EXPECT_EQ(answers.size(), 1u);
}

// A page that rewrites itself once loaded (document.open(), then document.write()) is the same
// JavaScript document: WebKit runs the bridge's scripts again for it, and they change nothing.
// What the rewritten content asks is answered there, once, and listeners the page adds between
// the open and the write, on the document and the window, catch nothing of the bridge's.
TEST_F(BridgeDocumentsE2e, APageThatRewritesItselfIsAnsweredThereOnceAndHearsNothingOfTheBridge) {
    const std::string rewrite = R"JS(
        var caught = [];
        document.open();
        // The page's own "load" events carry no target; the bridge's handover would.
        ['load', 'tarvo-bridge-identity', 'tarvo-bridge-identity-asked', 'tarvo-bridge-limit',
         'tarvo-bridge-document', 'tarvo-bridge-document-asked', 'tarvo-bridge-handler',
         'tarvo-bridge-message']
            .forEach(function (type) {
              function note(event) {
                if (type === 'load' && !event.relatedTarget) return;
                caught.push(type + ' ' + String(event.detail || event.relatedTarget));
              }
              window.addEventListener(type, note, true);
              window.addEventListener(type, note);
              document.addEventListener(type, note, true);
              document.addEventListener(type, note);
            });
        document.write('<!doctype html><body><h3>Rewritten</h3><ol id="answers"></ol>' +
                       '<script>ask("op-1")<' + '/script></body>');
        document.close();
    )JS";
    for (const Frame frame : {Frame::classic, Frame::minimal}) {
        SCOPED_TRACE(nameOf(frame));
        held.clear();
        answers.clear();
        log.log().clear();
        open(frame, address("asking.html", frame));
        const auto document = view->document();
        // Answered as soon as it is asked.
        answerAtOnce = true;
        view->evaluateJavaScript(rewrite);
        ASSERT_TRUE(awaitAnswer("at once"));
        answerAtOnce = false;
        EXPECT_EQ(view->document(), document);
        std::optional<platform::JsValue> caught;
        view->evaluateJavaScript("JSON.stringify(caught)", [&](auto result, auto) {
            caught = result.value_or(platform::JsValue::string("none"));
        });
        ASSERT_TRUE(queue->runUntil([&] { return caught.has_value(); }, kBound));
        EXPECT_EQ(caught->text(), "[]");
        // Nothing more comes: the one answer, once.
        view->evaluateJavaScript("ask('op-2')");
        ASSERT_TRUE(queue->runUntil([&] { return held.size() == 2; }, kBound));
        answer(1, "after");
        ASSERT_TRUE(awaitAnswer("after"));
        const std::string page = address("asking.html", frame);
        EXPECT_EQ(answers, (std::vector<Listed>{{page, "ok", "op-1", "at once"},
                                                {page, "ok", "op-2", "after"}}));
        EXPECT_FALSE(log->contains("Bridge: dropped"));
    }
    writeSnapshot("bridge-documents-rewritten.png");
}

// 10,000 rewrites of one document leave the view holding the one document shown, and reloads
// add only the last few documents that stopped showing: its table is bounded, not grown by the
// documents seen. (platform_test counts 10,000 documents reloaded and left for the
// back-forward cache through the same table.)
TEST_F(BridgeDocumentsE2e, TenThousandRewritesAndReloadsLeaveTheViewHoldingAFewDocuments) {
    const Frame frame = Frame::minimal;
    open(frame, address("asking.html", frame));
    const std::string rewrites = R"JS(
        for (var i = 0; i < 10000; ++i) {
          document.open();
          document.write('<!doctype html><body><ol id="answers"></ol><p>' + i + '</p></body>');
          document.close();
        }
    )JS";
    std::optional<std::optional<foundation::Failure>> rewritten;
    view->evaluateJavaScript(rewrites, [&](auto, auto error) { rewritten = error; });
    ASSERT_TRUE(queue->runUntil([&] { return rewritten.has_value(); }, kBound));
    EXPECT_FALSE(*rewritten);
    const auto document = view->document();
    answerAtOnce = true;
    ask("ask('op-1')", 1);
    ASSERT_TRUE(awaitAnswer("at once"));
    EXPECT_EQ(view->document(), document);
    EXPECT_EQ(view->documentsHeld(), 1u);
    constexpr std::size_t kWaiting = platform::PageDocuments::kLeftBound;
    for (std::size_t reload = 1; reload <= kWaiting + 2; ++reload) {
        leave(frame, kLeavings[0], "");
        EXPECT_EQ(view->documentsHeld(), 1 + std::min(reload, kWaiting));
    }
    answers.clear();
    ask("ask('op-1')", 2);
    ASSERT_TRUE(awaitAnswer("at once"));
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(view->documentsHeld(), 1 + kWaiting);
    answerAtOnce = false;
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

// The bridge's message limit with real pages: what a page posts past it is refused in the page,
// said with a real size in one line, and never reaches this process; a refusal that names no
// size is dropped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WebViewFixture.hpp"
#include "platform/PeakMemory.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::e2e {
namespace {

using platform::JsValue;
using platform::ScriptMessage;
using platform::headless::hidden;

using BridgeMessageLimitE2e = WebViewE2e;

TEST_F(BridgeMessageLimitE2e, ATextOverTheLimitIsRefusedInThePageAndNeverReachesThisProcess) {
    platform::headless::ScopedLogCapture log;
    int delivered = 0;
    view->addScriptMessageHandler("sized", [&](const ScriptMessage&) { ++delivered; });
    load("echo.html");
    const std::size_t limit = platform::SdkConfig{}.maxBridgeMessageBytes;
    const std::size_t size = 96u << 20;
    // The page makes its text first: only what posting it costs this process is measured.
    evaluate("var big = 'x'.repeat(" + std::to_string(size) + "); 1");
    const tarvo::testing::PeakMemoryGrowth growth;
    ASSERT_TRUE(growth.restarted()) << "/proc/self/clear_refs cannot be written";

    EXPECT_EQ(evaluate(postScript("big", limit)).result, tooLarge(size, limit));
    ASSERT_TRUE(queue->runUntil([&] { return log->contains(refusedLine(size, limit)); }, kBound));
    EXPECT_THAT(log->entries(), ::testing::Contains(::testing::Pair(platform::LogLevel::error,
                                                                    refusedLine(size, limit))))
        << "a refusal is an error line";
    // Generous: the text alone is 96 MiB, and handing it over cost this process several times
    // that.
    EXPECT_LT(growth.bytes(), std::int64_t{32} << 20);
    EXPECT_EQ(delivered, 0);

    // The page goes on; a text within the limit is delivered.
    EXPECT_EQ(evaluate(postScript("big.slice(0, 1 << 20)", limit)).result,
              JsValue::string("posted"));
    EXPECT_TRUE(queue->runUntil([&] { return delivered == 1; }, kBound));
}

TEST_F(BridgeMessageLimitE2e, TheLimitCountsATextsUtf8BytesAndAnObjectsJsonText) {
    constexpr std::size_t kLimit = 1u << 20;
    makeViewWithLimit(kLimit);
    platform::headless::ScopedLogCapture log;
    std::vector<ScriptMessage> got;
    view->addScriptMessageHandler("sized", [&](const ScriptMessage& m) { got.push_back(m); });
    load("echo.html");

    using Kind = JsValue::Kind;
    const struct {
        const char* body;
        std::size_t bytes;
        std::optional<Kind> delivered;  // absent: refused
        bool atLeast = false;           // refused before its text was whole: the least size
    } cases[] = {
        {"'x'.repeat(L)", kLimit, Kind::String},
        {"'x'.repeat(L + 1)", kLimit + 1, std::nullopt},
        {"'é'.repeat(L / 2)", kLimit, Kind::String},
        {"'é'.repeat(L / 2) + 'x'", kLimit + 1, std::nullopt},
        // A pair of UTF-16 units is four bytes; a lone one arrives as U+FFFD, three.
        {"'😀'.repeat(L / 4)", kLimit, Kind::String},
        {"'\\ud800'.repeat((L - 1) / 3) + 'xx'", kLimit + 1, std::nullopt},
        // An object counts as its JSON text: {"k":"…"} and ["…"]; one whose text passes the limit
        // as it is made is refused there, with the least size it has.
        {"{k: 'x'.repeat(L - 8)}", kLimit, Kind::Json},
        {"{k: 'é'.repeat(L / 2)}", kLimit + 8, std::nullopt},
        {"['x'.repeat(L - 3)]", kLimit + 1, std::nullopt, true},
        // The running count is a lower bound: a text of characters JSON escapes passes it (one
        // each, exactly the limit here) and is refused by the finished text's exact size, six
        // bytes each.
        {"['\\u0001'.repeat(L - 4)]", 6 * (kLimit - 4) + 4, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto before = got.size();
        const auto posted = evaluate(postScript(c.body, kLimit)).result;
        if (c.delivered) {
            EXPECT_EQ(posted, JsValue::string("posted")) << c.body;
            ASSERT_TRUE(queue->runUntil([&] { return got.size() > before; }, kBound)) << c.body;
            EXPECT_EQ(got.back().body.kind(), *c.delivered) << c.body;
            EXPECT_EQ(got.back().body.text().size(), c.bytes) << c.body;
        } else {
            EXPECT_EQ(posted, tooLarge(c.bytes, kLimit, c.atLeast)) << c.body;
            EXPECT_TRUE(queue->runUntil(
                [&] { return log->contains(refusedLine(c.bytes, kLimit, c.atLeast)); }, kBound))
                << c.body;
        }
    }
    EXPECT_EQ(got.size(), 4u);

    // Refused before its text is made: an array of 2**32 - 1 elements, one of them set, with
    // the least size its text would have (each element and its comma, the brackets), at once
    // whatever its length; and a body JSON cannot write, with what reading it threw. Neither
    // is delivered, empty or otherwise.
    constexpr std::size_t kSparse = 2 * 4294967295ull + 1;
    // The web process holds no more than the limit meanwhile (a little more for its own
    // churn): the text was never made.
    std::vector<std::unique_ptr<tarvo::testing::PeakMemoryGrowth>> webProcesses;
    for (const pid_t pid : tarvo::testing::descendantsNamed("WebKitWebProcess")) {
        webProcesses.push_back(std::make_unique<tarvo::testing::PeakMemoryGrowth>(pid));
    }
    ASSERT_FALSE(webProcesses.empty());
    EXPECT_EQ(evaluate(postScript("(function () { var a = ['x']; a.length = 2 ** 32 - 1; "
                                  "return a; })()",
                                  kLimit))
                  .result,
              tooLarge(kSparse, kLimit, true));
    EXPECT_TRUE(queue->runUntil(
        [&] { return log->contains(refusedLine(kSparse, kLimit, true)); }, kBound));
    for (const auto& growth : webProcesses) {
        if (growth->restarted()) {
            EXPECT_LT(growth->bytes(), std::int64_t(kLimit) + (32 << 20));
        }
    }
    const auto cyclic = evaluate(postScript(
        "(function () { var o = Object.create(null); o.self = o; return o; })()", kLimit));
    EXPECT_TRUE(cyclic.result && cyclic.result->text().starts_with("TypeError: "))
        << (cyclic.result ? cyclic.result->text() : "no result");
    evaluate(postScript("'after'", kLimit));
    ASSERT_TRUE(queue->runUntil([&] { return got.size() == 5; }, kBound));
    EXPECT_EQ(got.back().body.text(), "after");
}

// Bodies that lie about themselves: an array proxy whose length reads Infinity, one whose
// length reads 1e18, then NaN, then 2e7, and String wrappers of a text near the limit, counted
// as 1 byte each. Each is refused at once with a whole size, in one line, without its text
// being built, and the page goes on.
TEST_F(BridgeMessageLimitE2e, ABodyThatLiesAboutItsSizeIsRefusedWithARealSizeBeforeItsTextIsBuilt) {
    constexpr std::size_t kLimit = 1u << 20;
    makeViewWithLimit(kLimit);
    platform::headless::ScopedLogCapture log;
    std::vector<std::string> got;
    view->addScriptMessageHandler("sized", [&](const ScriptMessage& m) {
        got.push_back(m.body.text());
    });
    load("echo.html");
    evaluate("var text = 'x'.repeat(1000000); 1");
    const struct {
        const char* body;
        std::size_t atLeast;
    } cases[] = {
        {kEndlessArray, kLongestArrayLeast},
        {"(function () { var reads = [1e18, NaN, 2e7]; return new Proxy([], {get: function (t, "
         "k) { return k === 'length' ? reads.shift() : t[k]; }}); })()",
         kLongestArrayLeast},
        // "[" then each wrapper's comma and quoted text: passed at the second.
        {"Array.from({length: 100}, function () { return new String(text); })",
         1 + 2 * (1 + 1000000 + 2)},
        // However disguised.
        {"Array.from({length: 100}, function () { var s = new String(text); "
         "s[Symbol.toStringTag] = 'Object'; return Object.setPrototypeOf(s, {toString: "
         "function () { return text; }}); })",
         1 + 2 * (1 + 1000000 + 2)},
    };
    std::vector<std::unique_ptr<tarvo::testing::PeakMemoryGrowth>> webProcesses;
    for (const pid_t pid : tarvo::testing::descendantsNamed("WebKitWebProcess")) {
        webProcesses.push_back(std::make_unique<tarvo::testing::PeakMemoryGrowth>(pid));
    }
    ASSERT_FALSE(webProcesses.empty());
    const std::string refused = "refused a script message";
    for (const auto& c : cases) {
        const auto before = linesHolding(log->lines(), refused);
        EXPECT_EQ(evaluate(postScript(c.body, kLimit)).result, tooLarge(c.atLeast, kLimit, true))
            << c.body;
        ASSERT_TRUE(queue->runUntil(
            [&] { return log->contains(refusedLine(c.atLeast, kLimit, true)); }, kBound))
            << c.body;
        evaluate(postScript("'after'", kLimit));
        ASSERT_TRUE(queue->runUntil([&] { return !got.empty(); }, kBound)) << c.body;
        EXPECT_EQ(got, std::vector<std::string>{"after"}) << c.body;
        EXPECT_EQ(linesHolding(log->lines(), refused), before + 1) << c.body;
        got.clear();
    }
    for (const auto& growth : webProcesses) {
        if (growth->restarted()) {
            EXPECT_LT(growth->bytes(), std::int64_t(kLimit) + (32 << 20));
        }
    }
    // Wrappers within the limit are written as what they wrap, as JSON writes them.
    evaluate(postScript("[new String('s'), new Number(1.5), new Boolean(false), 1e300, -0]",
                        kLimit));
    ASSERT_TRUE(queue->runUntil([&] { return !got.empty(); }, kBound));
    EXPECT_EQ(got.back(), R"(["s",1.5,false,1e+300,0])");
}

// A refusal's size is whatever reached native code as a double: posted from the bridge's own
// world, stamped as the app's page, sizes that are no count are dropped with a line, one that
// is a count is logged, and nothing converts a double blindly (the sanitizer build runs this).
TEST_F(BridgeMessageLimitE2e, ARefusalWhoseSizeIsNoCountIsDroppedWithALine) {
    platform::headless::ScopedLogCapture log;
    view->addScriptMessageHandler("sized", [](const ScriptMessage&) {});
    load("echo.html");
    auto* webView = WEBKIT_WEB_VIEW(platform::linux_impl::gtkWidgetOf(*view));
    const std::string dropped =
        "WebView: dropped a refusal of a script message to \"sized\" that names no size over the "
        "limit";
    const std::size_t limit = platform::SdkConfig{}.maxBridgeMessageBytes;
    const struct {
        const char* size;
        std::string line;
    } cases[] = {
        {"Infinity", dropped},
        {"1e300", dropped},
        {"2 ** 64", dropped},
        {"NaN", dropped},
        {"-1", dropped},
        {"-0", dropped},
        {"Number.MIN_VALUE", dropped},
        {"2 ** 64 - 2 ** 12", refusedLine(18446744073709547520ull, limit, true)},
        // The largest double below 2 ** 64.
        {"2 ** 64 - 2048", refusedLine(18446744073709549568ull, limit, true)},
    };
    for (const auto& c : cases) {
        const auto before = linesHolding(log->lines(), c.line);
        const std::string script =
            "window.webkit.messageHandlers.sized.postMessage({refused: " + std::string(c.size) +
            ", atLeast: true, mainFrame: true, origin: self.origin, document: ''}); 1";
        webkit_web_view_evaluate_javascript(webView, script.c_str(), -1, "tarvo-bridge", nullptr,
                                            nullptr, nullptr, nullptr);
        EXPECT_TRUE(queue->runUntil(
            [&] { return linesHolding(log->lines(), c.line) == before + 1; }, kBound))
            << c.size;
    }
}

// A frame of another site may not post: its refused post leaves the line of a dropped message,
// not a refusal.
TEST_F(BridgeMessageLimitE2e, AnOversizedPostFromAFrameThatMayNotPostIsDroppedNotRefused) {
    constexpr std::size_t kLimit = 1u << 10;
    makeViewWithLimit(kLimit);
    platform::headless::ScopedLogCapture log;
    int delivered = 0;
    view->addScriptMessageHandler("sized", [&](const ScriptMessage&) { ++delivered; });
    load("frame-post.html");
    evaluate("postFromFrame(" + std::to_string(kLimit + 1) + "); 1");
    const std::string dropped = "WebView: dropped a script message to \"sized\" from a subframe "
                                "of origin " +
                                hidden("http://localhost:" + std::to_string(backend->port()));
    ASSERT_TRUE(queue->runUntil(
        [&] { return inPage("frameAnswer !== null") == "true" && log->contains(dropped); },
        kBound));
    EXPECT_EQ(inPage("frameAnswer"), tooLarge(kLimit + 1, kLimit).text());
    EXPECT_FALSE(log->contains("refused a script message"));
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace tarvo::e2e

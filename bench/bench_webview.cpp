// Page -> native -> page trips through the WebView port against the same trips made with raw
// WebKitGTK calls, in one run, on one page from the loopback mock. Each trip: the page posts
// a message, the native side receives it and replies by evaluating `reply('<payload>')` with
// the payload escaped as a string literal, and the page's reply posts the next message.
//
// The minimal bridge's "getFavorites" trip against its raw floor: the page posts the envelope
// on "minimal"; through the bridge it is read, its arguments read, the request written and
// published on a bus topic that answers at once, and the success call evaluated; the floor
// evaluates the same success call straight from the raw message callback. The page's success
// function posts the next envelope.
// Needs a display: xvfb-run -a build/bench/bench_webview

#include <benchmark/benchmark.h>
#include <webkit/webkit.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchQuiet.hpp"
#include "WebKitHarness.hpp"
#include "WebKitTrips.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/LogLine.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"

namespace {

using namespace std::chrono_literals;
using tarvo::foundation::json::JsQuote;
using tarvo::foundation::json::jsStringLiteral;
using tarvo::platform::ScriptMessage;
using tarvo::platform::linux_impl::GLibMainQueue;
using tarvo::platform::linux_impl::WebKitGtkWebView;

constexpr int kTrips = 5000;
const std::string kPayload = R"({"id":"cb7","result":"it's \"ok\" \\ ñ 😀"})"
                             "\n\u2028 done";

using tarvo::bench::webKitWorld;

void BM_TripsThroughThePort(benchmark::State& state) {
    auto& w = webKitWorld();
    WebKitGtkWebView view;
    tarvo::e2e::WebViewWindow window(view, 320, 240);
    bool loaded = false;
    long trips = 0;
    view.addScriptMessageHandler("loaded", [&](const ScriptMessage&) { loaded = true; });
    view.addScriptMessageHandler("trip", [&](const ScriptMessage& message) {
        ++trips;
        benchmark::DoNotOptimize(message.body.text().size());
    });
    view.loadUrl(w.page("trip.html"));
    if (!w.queue->runUntil([&] { return loaded; }, 60s)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        const long before = trips;
        view.evaluateJavaScript("reply(" + jsStringLiteral(kPayload, JsQuote::Single) + ")");
        w.queue->runUntil([&] { return trips > before; }, 60s);
    }
    state.counters["trips"] = static_cast<double>(trips);
}
BENCHMARK(BM_TripsThroughThePort)->Iterations(kTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

struct RawTrips {
    long trips = 0;
    bool loaded = false;
};

void BM_TripsRawWebKitGtk(benchmark::State& state) {
    auto& w = webKitWorld();
    GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(webkit_web_view_new()));
    auto* view = WEBKIT_WEB_VIEW(widget);
    tarvo::e2e::WebViewWindow window(widget, 320, 240);
    RawTrips raw;
    auto* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler(content, "loaded", nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "trip", nullptr);
    g_signal_connect(content, "script-message-received::loaded",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer data) {
                         static_cast<RawTrips*>(data)->loaded = true;
                     }),
                     &raw);
    g_signal_connect(content, "script-message-received::trip",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, gpointer data) {
                         char* text = jsc_value_to_string(value);
                         benchmark::DoNotOptimize(text);
                         g_free(text);
                         ++static_cast<RawTrips*>(data)->trips;
                     }),
                     &raw);
    webkit_web_view_load_uri(view, w.page("trip.html").c_str());
    if (!w.queue->runUntil([&] { return raw.loaded; }, 60s)) {
        state.SkipWithError("the page did not load");
    } else {
        for (auto _ : state) {
            const long before = raw.trips;
            const std::string script = "reply(" + jsStringLiteral(kPayload, JsQuote::Single) + ")";
            webkit_web_view_evaluate_javascript(view, script.data(),
                                                static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
            w.queue->runUntil([&] { return raw.trips > before; }, 60s);
        }
        state.counters["trips"] = static_cast<double>(raw.trips);
    }
    g_signal_handlers_disconnect_by_data(content, &raw);
    g_object_unref(widget);
}
BENCHMARK(BM_TripsRawWebKitGtk)->Iterations(kTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MinimalGetFavoritesThroughTheBridge(benchmark::State& state) {
    auto& w = webKitWorld();
    // The catalogue's topic, answering the page's list at once.
    tarvo::bench::serveFixedAnswer("GET_FAVORITES", kPayload);
    const tarvo::bench::QuietLog quiet;
    WebKitGtkWebView view;
    tarvo::e2e::WebViewWindow window(view, 320, 240);
    tarvo::minimalviewframe::JavascriptInjector injector(view, {}, true, std::nullopt);
    bool loaded = false;
    bool going = true;
    long trips = 0;
    view.addScriptMessageHandler("loaded", [&](const ScriptMessage&) { loaded = true; });
    view.addScriptMessageHandler("failed", [&](const ScriptMessage&) { going = false; });
    view.addScriptMessageHandler("minimal", [&](const ScriptMessage& message) {
        ++trips;
        if (going) injector.manager(message.body.text());
    });
    view.loadUrl(w.page("minimal-trip.html"));
    if (!w.queue->runUntil([&] { return loaded; }, 60s)) {
        state.SkipWithError("the page did not load");
        return;
    }
    view.evaluateJavaScript("start()");
    tarvo::bench::measureTrips(state, trips, going);
    if (!going) state.SkipWithError("the bridge answered a failure");
    going = false;
}
BENCHMARK(BM_MinimalGetFavoritesThroughTheBridge)
    ->Iterations(kTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_MinimalGetFavoritesRawWebKitGtk(benchmark::State& state) {
    tarvo::bench::rawAnswerTrips(
        state, webKitWorld().page("minimal-trip.html"), "minimal",
        "executeReturnOperationSuccess('trip-1','" +
            tarvo::foundation::json::jsEscaped(kPayload, JsQuote::Single) + "')");
}
BENCHMARK(BM_MinimalGetFavoritesRawWebKitGtk)
    ->Iterations(kTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

// The classic frame's page call in WebKitGTK, against the same trips made with raw WebKitGTK
// calls, in one run. Each trip: the page posts a GET_STATE envelope on "_tarvoBridge_"; the
// frame's screen hands it to the bridge, which reads it, publishes it on the bus, where the
// catalogue reads the state from its SQLite database (a temporary one), and evaluates
// executeReturnOperationSuccess with the answer in the page, whose success function posts the
// next envelope. The floor answers the same envelope with the same success call straight from
// the raw message callback. Log lines are discarded on both sides.
//   xvfb-run -a build/bench/bench_classic_frame --benchmark_repetitions=5
//     --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "BenchQuiet.hpp"
#include "CatalogueHarness.hpp"
#include "FrameTrips.hpp"
#include "RecordingWebView.hpp"
#include "WebKitTrips.hpp"
#include "bus/service/Bus.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace {

namespace ui = tarvo::platform::ui;
using tarvo::bench::RecordingWebView;
using tarvo::bench::webKitWorld;
using tarvo::bus::RequestMessage;
using tarvo::bus::ResponseMessage;
using tarvo::foundation::json::jsonString;
using tarvo::platform::linux_impl::WebKitGtkWebView;
using Screen = tarvo::viewframe::ViewFrameViewControllerLibrary;

constexpr int kTrips = 2000;
// The stored state: quotes, a backslash, non-ASCII text and a line break to escape.
const std::string kState = R"(it's "ok" \ ñ 😀)"
                           "\n done";
// What GET_STATE answers for it, and the success call the floor evaluates.
const std::string kAnswer = tarvo::foundation::record::write(
    tarvo::appmanagement::State("saludo", kState));
// The page's envelope.
const std::string kEnvelope =
    R"({"identifierFunction":"trip-1","operationName":"GET_STATE",)"
    R"("operationParameters":"{\"idState\":\"saludo\"}"})";
const std::string kSuccess = "executeReturnOperationSuccess('trip-1', '" +
                             tarvo::foundation::json::jsEscaped(kAnswer, tarvo::foundation::json::JsQuote::Single) +
                             "')";

// The catalogue on a temporary database, with the state stored once.
void storeState() {
    static const tarvo::e2e::RealCatalogue catalogue(
        webKitWorld().queue, webKitWorld().backend->baseUrl(), "bench-organization");
    static const bool stored = [] {
        bool answered = false;
        const RequestMessage request(
            "s1", std::nullopt,
            R"({"idState":"saludo","state":)" + jsonString(kState) + "}");
        tarvo::bus::Bus::bus().publishAsync("SET_STATE", request).subscribe(
            [&](const ResponseMessage&) { answered = true; });
        webKitWorld().queue->runUntil([&] { return answered; }, tarvo::bench::kTripBound);
        return answered;
    }();
    if (!stored) throw std::runtime_error("SET_STATE was not answered");
}

// The screen as the host facade builds it, over `page`, loading `url`. Its history timer never
// fires here (the environment's timers are manual).
std::shared_ptr<Screen> frameScreen(const std::shared_ptr<RecordingWebView>& page,
                                    const std::string& url) {
    auto env = std::make_shared<ui::ScreenEnvironment>();
    env->makeWebView = [page] { return page; };
    auto screen = std::make_shared<Screen>(*tarvo::viewframe::createEmptyNSEncoder(), env);
    screen->customInit(R"({"url":)" + jsonString(url) + R"(,"topBar":{"titleText":"Trips"}})",
                       "xxx", std::make_shared<ui::ViewController>(*ui::Coder::empty(), env),
                       false);
    return screen;
}

void BM_ClassicGetStateThroughTheFrame(benchmark::State& state) {
    const tarvo::bench::QuietLog quiet;
    storeState();
    tarvo::bench::screenTrips(state, "classic-trip.html", kSuccess, frameScreen);
}
BENCHMARK(BM_ClassicGetStateThroughTheFrame)
    ->Iterations(kTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_ClassicGetStateRawWebKitGtk(benchmark::State& state) {
    tarvo::bench::rawAnswerTrips(state, webKitWorld().page("classic-trip.html"), "_tarvoBridge_",
                                 kSuccess);
}
BENCHMARK(BM_ClassicGetStateRawWebKitGtk)
    ->Iterations(kTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The frame's native side of one trip alone, on a web view without a page: the screen's
// handling of the page's message to the evaluated success call. Beside it, the catalogue's
// share: the same GET_STATE published on the bus alone.
void BM_ClassicGetStateNativeSide(benchmark::State& state) {
    const tarvo::bench::QuietLog quiet;
    storeState();
    auto page = std::make_shared<RecordingWebView>();
    auto screen = frameScreen(page, "https://apps.example.test/");
    const tarvo::platform::ScriptMessage message{"_tarvoBridge_",
                                                 tarvo::platform::JsValue::string(kEnvelope)};
    for (auto _ : state) {
        screen->didReceiveScriptMessage(message);
        benchmark::DoNotOptimize(page->last.data());
    }
    if (page->last != kSuccess) state.SkipWithError("the page was not answered the state");
}
BENCHMARK(BM_ClassicGetStateNativeSide)->Unit(benchmark::kMicrosecond);

void BM_GetStatePublishedAlone(benchmark::State& state) {
    const tarvo::bench::QuietLog quiet;
    storeState();
    std::string answer;
    for (auto _ : state) {
        // A fresh request each time, as the bridge publishes one per page call.
        const RequestMessage request("trip-1", std::string(), R"({"idState":"saludo"})");
        tarvo::bus::Bus::bus().publishAsync("GET_STATE", request).subscribe(
            [&](const ResponseMessage& r) { answer = r.result().value_or(""); });
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer != kAnswer) state.SkipWithError("GET_STATE did not answer the state");
}
BENCHMARK(BM_GetStatePublishedAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

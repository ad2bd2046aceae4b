// The minimal frame's screen in WebKitGTK: a page's native operation and its answer, against the
// same trips made with raw WebKitGTK calls, in one run. Each trip: the page posts an
// "executeViewFunctionality" envelope for "getStatusPermissionGps" on "minimal"; the screen
// hands it to the bridge, which publishes it on "EXECUTE_Minimal_View", where the screen's
// native operations read the request and answer the location permission, and the bridge
// evaluates executeReturnOperationSuccess in the page, whose success function posts the next
// envelope. The floor answers the same envelope with the same success call straight from the
// raw message callback. Log lines are discarded on both sides.
//   xvfb-run -a build/bench/bench_minimal_screen --benchmark_repetitions=5
//     --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchQuiet.hpp"
#include "FrameTrips.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/headless/ManualLocationProvider.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "sdktarvo/platform/LocationProvider.hpp"
#include "sdktarvo/viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace {

namespace ui = tarvo::platform::ui;
using tarvo::bench::RecordingWebView;
using tarvo::bench::webKitWorld;
using tarvo::foundation::json::jsonString;
using Screen = tarvo::minimalviewframe::MinimalViewFrameViewControllerLibrary;

constexpr int kTrips = 2000;
const char* const kPage = "minimal-trip.html?operation=getStatusPermissionGps";
// What the page is answered: the permission is granted.
const std::string kSuccess = "executeReturnOperationSuccess('trip-1','true')";

// The screen as the host facade builds it, over `page`, loading `url`, with the location
// permission granted.
std::shared_ptr<Screen> minimalScreen(const std::shared_ptr<RecordingWebView>& page,
                                      const std::string& url) {
    auto env = std::make_shared<ui::ScreenEnvironment>();
    env->makeWebView = [page] { return page; };
    auto location = std::make_shared<tarvo::platform::headless::ManualLocationProvider>();
    location->setAuthorizationStatus(
        tarvo::platform::location_authorization::authorizedWhenInUse);
    env->locationProvider = location;
    auto screen = std::make_shared<Screen>(*tarvo::viewframe::createEmptyNSEncoder(), env);
    screen->customInit(R"({"url":)" + jsonString(url) + "}",
                       std::make_shared<ui::ViewController>(*ui::Coder::empty(), env), true,
                       std::nullopt);
    return screen;
}

void BM_MinimalOperationThroughTheScreen(benchmark::State& state) {
    const tarvo::bench::QuietLog quiet;
    tarvo::bench::screenTrips(state, kPage, kSuccess, minimalScreen);
}
BENCHMARK(BM_MinimalOperationThroughTheScreen)
    ->Iterations(kTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_MinimalOperationRawWebKitGtk(benchmark::State& state) {
    tarvo::bench::rawAnswerTrips(state, webKitWorld().page(kPage), "minimal", kSuccess);
}
BENCHMARK(BM_MinimalOperationRawWebKitGtk)
    ->Iterations(kTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The screen's native side of one trip alone, on a web view without a page.
void BM_MinimalOperationNativeSide(benchmark::State& state) {
    const tarvo::bench::QuietLog quiet;
    auto page = std::make_shared<RecordingWebView>();
    auto screen = minimalScreen(page, "https://apps.example.test/");
    const tarvo::platform::ScriptMessage message{
        "minimal",
        tarvo::platform::JsValue::string(
            R"({"functionName":"executeViewFunctionality",)"
            R"("args":"{\"typeOperation\":\"getStatusPermissionGps\"}","operationId":"trip-1"})")};
    for (auto _ : state) {
        screen->didReceiveScriptMessage(message);
        benchmark::DoNotOptimize(page->last.data());
    }
    if (page->last != kSuccess) state.SkipWithError("the page was not answered the permission");
}
BENCHMARK(BM_MinimalOperationNativeSide)->Unit(benchmark::kMicrosecond);

}  // namespace

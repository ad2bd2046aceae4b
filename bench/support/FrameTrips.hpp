#pragma once

#include <functional>
#include <memory>
#include <string>

#include "RecordingWebView.hpp"
#include "WebKitTrips.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"

namespace tarvo::bench {

// The trips of a frame's screen over a WebKitGTK page: `makeScreen` builds the screen over the
// recording view it is given, loading the url it is given (`page` of the run's page server);
// once the page has loaded, its start() runs and each evaluated answer is one trip. The last
// answer must be `answer`. The screen goes before the page.
inline void screenTrips(benchmark::State& state, const std::string& page,
                        const std::string& answer,
                        const std::function<std::shared_ptr<void>(
                            const std::shared_ptr<RecordingWebView>&, const std::string&)>&
                            makeScreen) {
    auto& w = webKitWorld();
    auto engine = std::make_shared<platform::linux_impl::WebKitGtkWebView>();
    auto recording = std::make_shared<RecordingWebView>(engine);
    e2e::WebViewWindow window(*engine, 320, 240);
    bool loaded = false;
    recording->addScriptMessageHandler("loaded",
                                       [&](const platform::ScriptMessage&) { loaded = true; });
    auto screen = makeScreen(recording, w.page(page));
    if (!w.queue->runUntil([&] { return loaded; }, kTripBound)) {
        state.SkipWithError("the page did not load");
    } else {
        const bool going = true;
        engine->evaluateJavaScript("start()");
        measureTrips(state, recording->evaluated, going);
        if (recording->last != answer) state.SkipWithError("the page was not given the answer");
    }
    screen.reset();
}

}  // namespace tarvo::bench

#pragma once

// What the page-trip benchmarks share: one display, main queue and page server for the run,
// the measuring loop, and the raw WebKitGTK floor of a bridge trip. Needs the e2e harness
// (tests/e2e), its pages and WebKitGTK; run under a display (xvfb-run -a).

#include <benchmark/benchmark.h>
#include <webkit/webkit.h>

#include <chrono>
#include <memory>
#include <string>

#include "WebKitHarness.hpp"
#include "platform/linux/GLibMainQueue.hpp"

namespace tarvo::bench {

using namespace std::chrono_literals;

// Generous: the machine may be loaded.
inline constexpr auto kTripBound = 60s;

// One display, one main queue and one page server for the whole run.
struct WebKitWorld {
    WebKitWorld() {
        e2e::prepareWebKitEnvironment();
        gtk_init();
        backend = e2e::pageServer();
        queue = std::make_shared<platform::linux_impl::GLibMainQueue>();
    }
    std::string page(const std::string& name) const { return backend->baseUrl() + "/pages/" + name; }

    std::unique_ptr<mockbackend::MockBackend> backend;
    std::shared_ptr<platform::linux_impl::GLibMainQueue> queue;
};

inline WebKitWorld& webKitWorld() {
    static WebKitWorld instance;
    return instance;
}

// One iteration per trip the page makes: each waits until `trips` has grown or the trips
// stopped (`going` false).
inline void measureTrips(benchmark::State& state, const long& trips, const bool& going) {
    auto& queue = *webKitWorld().queue;
    for (auto _ : state) {
        const long before = trips;
        queue.runUntil([&] { return trips > before || !going; }, kTripBound);
    }
    state.counters["trips"] = static_cast<double>(trips);
}

// The floor of a bridge trip: a bare WebKitGTK view loads `page`, which posts "loaded" when
// ready and, once its start() runs, posts on `handler`; each message is answered straight
// from the raw message callback by evaluating `answer`, and the page's answer function posts
// the next message.
inline void rawAnswerTrips(benchmark::State& state, const std::string& page, const char* handler,
                           const std::string& answer) {
    struct Raw {
        WebKitWebView* view = nullptr;
        const std::string* answer = nullptr;
        long trips = 0;
        bool loaded = false;
        bool going = true;
    };
    GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(webkit_web_view_new()));
    auto* view = WEBKIT_WEB_VIEW(widget);
    e2e::WebViewWindow window(widget, 320, 240);
    Raw raw{view, &answer};
    auto* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler(content, "loaded", nullptr);
    webkit_user_content_manager_register_script_message_handler(content, handler, nullptr);
    g_signal_connect(content, "script-message-received::loaded",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer data) {
                         static_cast<Raw*>(data)->loaded = true;
                     }),
                     &raw);
    g_signal_connect(content, (std::string("script-message-received::") + handler).c_str(),
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, gpointer data) {
                         auto& r = *static_cast<Raw*>(data);
                         char* text = jsc_value_to_string(value);
                         benchmark::DoNotOptimize(text);
                         g_free(text);
                         ++r.trips;
                         if (!r.going) return;
                         webkit_web_view_evaluate_javascript(
                             r.view, r.answer->data(), static_cast<gssize>(r.answer->size()),
                             nullptr, nullptr, nullptr, nullptr, nullptr);
                     }),
                     &raw);
    webkit_web_view_load_uri(view, page.c_str());
    if (!webKitWorld().queue->runUntil([&] { return raw.loaded; }, kTripBound)) {
        state.SkipWithError("the page did not load");
    } else {
        webkit_web_view_evaluate_javascript(view, "start()", -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
        measureTrips(state, raw.trips, raw.going);
        raw.going = false;
    }
    g_signal_handlers_disconnect_by_data(content, &raw);
    g_object_unref(widget);
}

}  // namespace tarvo::bench

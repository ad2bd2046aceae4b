#pragma once

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessWebKit.hpp"
#include "MockBackend.hpp"
#include "StaticFileRoutes.hpp"

#include "foundation/Failure.hpp"
#include "platform/WebView.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/ui/WebViewHost.hpp"

// What end-to-end tests and benchmarks need to run WebKitGTK under Xvfb, in a container, as
// root. Each setting is a default: one already in the environment wins.
namespace tarvo::e2e {

// How long a test waits for a page or the engine: an event, never a pause.
inline constexpr std::chrono::seconds kBound{60};

// True when a display is there (xvfb-run -a provides one); tests skip without it.
inline bool hasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// A fixture's members can start threads before its constructor runs, so the settings are made
// before main, while the process has one thread.
using headless::prepareWebKitEnvironment;
inline const bool kWebKitEnvironmentPreparedBeforeMain = (prepareWebKitEnvironment(), true);

// A top-level window showing one web view, so it is realized, laid out and can be captured.
class WebViewWindow {
  public:
    WebViewWindow(platform::WebView& view, int width, int height)
        : WebViewWindow(platform::linux_impl::gtkWidgetOf(view), width, height) {}
    WebViewWindow(GtkWidget* child, int width, int height) {
        window_ = GTK_WINDOW(gtk_window_new());
        g_object_ref_sink(window_);
        gtk_window_set_default_size(window_, width, height);
        gtk_window_set_child(window_, child);
        gtk_window_present(window_);
    }
    ~WebViewWindow() {
        gtk_window_set_child(window_, nullptr);
        gtk_window_destroy(window_);
        g_object_unref(window_);
    }
    WebViewWindow(const WebViewWindow&) = delete;
    WebViewWindow& operator=(const WebViewWindow&) = delete;

  private:
    GtkWindow* window_ = nullptr;
};

// What WebKit told of a web view's loads and of its web process, for a test's failure message:
// when a page does not come, whether its load failed, its process ended, or nothing was heard.
class LoadTrace {
  public:
    explicit LoadTrace(platform::WebView& view)
        : view_(WEBKIT_WEB_VIEW(platform::linux_impl::gtkWidgetOf(view))) {
        g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
        signals_[0] =
            g_signal_connect(view_, "load-changed", G_CALLBACK(&LoadTrace::changed), this);
        signals_[1] = g_signal_connect(view_, "load-failed", G_CALLBACK(&LoadTrace::failed), this);
        signals_[2] =
            g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&LoadTrace::ended), this);
    }
    ~LoadTrace() {
        if (!view_) return;
        for (const gulong signal : signals_) g_signal_handler_disconnect(view_, signal);
        g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    LoadTrace(const LoadTrace&) = delete;
    LoadTrace& operator=(const LoadTrace&) = delete;

    // What was heard, and where the view stands now.
    std::string text() const {
        std::ostringstream out;
        out << "WebKit told: " << (heard_.empty() ? "nothing" : heard_);
        if (!view_) return out.str() + "; the view is gone";
        const char* uri = webkit_web_view_get_uri(view_);
        out << "; now at " << (uri ? uri : "no address")
            << (webkit_web_view_is_loading(view_) ? ", loading " : ", not loading ")
            << webkit_web_view_get_estimated_load_progress(view_);
        return out.str();
    }

  private:
    void hear(const std::string& what) { heard_ += (heard_.empty() ? "" : ", ") + what; }
    static void changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        static constexpr const char* names[] = {"started", "redirected", "committed", "finished"};
        static_cast<LoadTrace*>(self)->hear(event <= WEBKIT_LOAD_FINISHED ? names[event] : "?");
    }
    static gboolean failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                           gpointer self) {
        static_cast<LoadTrace*>(self)->hear(std::string("failed at ") + uri + ": " +
                                            error->message);
        return FALSE;
    }
    static void ended(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
        static_cast<LoadTrace*>(self)->hear(
            reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "web process crashed"
            : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "web process over its memory"
                                                                 : "web process ended");
    }

    WebKitWebView* view_;
    gulong signals_[3] = {};
    std::string heard_;
};

// The e2e test pages (tests/e2e/pages) under "/pages" of a fresh loopback mock.
inline std::unique_ptr<mockbackend::MockBackend> pageServer() {
    auto backend = std::make_unique<mockbackend::MockBackend>();
    mockbackend::StaticFileRoutes{"/pages", TARVO_E2E_PAGES}.addTo(*backend);
    return backend;
}

// The launch configuration of a classic screen on `url`, its bar black.
inline std::string classicConfiguration(const std::string& url) {
    return R"({"url":")" + url +
           R"(","topBar":{"backgroundColor":"RGBA(0.0, 0.0, 0.0, 1.0)/#000000",)"
           R"("textStyle":"RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff","titleText":"Prueba"}})";
}

// The web view a screen shows its page in (the first in its tree), if any.
inline std::shared_ptr<platform::WebView> webViewIn(const platform::ui::View& view) {
    if (const auto* host = dynamic_cast<const platform::ui::WebViewHost*>(&view)) {
        return host->webView();
    }
    for (const auto& child : view.subviews()) {
        if (auto found = webViewIn(*child)) return found;
    }
    return nullptr;
}

// The image `view` shows, waited for within kBound; absent when none came.
inline std::optional<platform::WebViewSnapshot> awaitSnapshot(
    platform::WebView& view, platform::linux_impl::GLibMainQueue& queue) {
    std::optional<platform::WebViewSnapshot> shot;
    bool done = false;
    view.snapshot([&](auto s) {
        shot = std::move(s);
        done = true;
    });
    if (!queue.runUntil([&] { return done; }, kBound)) return std::nullopt;
    return shot;
}

// Writes a PNG next to the test binaries, for a person to look at.
inline std::filesystem::path writePng(const std::string& name, const std::string& png) {
    const auto path = std::filesystem::path(TARVO_E2E_OUTPUT) / name;
    std::ofstream(path, std::ios::binary) << png;
    return path;
}

// Writes what `view` shows, waited for within kBound, as the PNG `name`; false when no picture
// came.
inline bool writeSnapshot(platform::WebView& view, platform::linux_impl::GLibMainQueue& queue,
                          const std::string& name) {
    const auto shot = awaitSnapshot(view, queue);
    if (shot) writePng(name, shot->png);
    return shot.has_value();
}

// What a script gave: its value, or the failure it ended with.
struct ScriptOutcome {
    std::optional<platform::JsValue> result;
    std::optional<foundation::Failure> error;
};

// `script`'s outcome in `view`'s page, waited for within `bound`; absent when none came. An
// answer that comes later goes to storage the callback shares, never to a caller's frame.
inline std::optional<ScriptOutcome> awaitOutcome(platform::WebView& view,
                                                 platform::linux_impl::GLibMainQueue& queue,
                                                 const std::string& script,
                                                 std::chrono::seconds bound = kBound) {
    const auto outcome = std::make_shared<std::optional<ScriptOutcome>>();
    view.evaluateJavaScript(script, [outcome](auto result, auto error) {
        *outcome = ScriptOutcome{std::move(result), std::move(error)};
    });
    queue.runUntil([&] { return outcome->has_value(); }, bound);
    return *outcome;
}

// What `script` gives in `view`'s page, as text, waited for within kBound; absent when nothing
// came.
inline std::optional<std::string> awaitResult(platform::WebView& view,
                                              platform::linux_impl::GLibMainQueue& queue,
                                              const std::string& script) {
    const auto outcome = awaitOutcome(view, queue, script);
    if (!outcome || !outcome->result) return std::nullopt;
    return outcome->result->text();
}

// Posts `body` (a script expression; `L` is the limit) to `handler`: "posted", or what the
// page's postMessage threw ("RangeError: ...").
inline std::string postScript(const std::string& body, std::size_t limit,
                              const std::string& handler = "sized") {
    return "(function () { var L = " + std::to_string(limit) +
           "; try { window.webkit.messageHandlers." + handler + ".postMessage(" + body +
           "); return 'posted'; } catch (e) { return e.name + ': ' + e.message; } })()";
}

// What the page hears of a message over the limit: its size, or the least it would have
// had, and the limit.
inline platform::JsValue tooLarge(std::size_t size, std::size_t limit, bool atLeast = false) {
    return platform::JsValue::string("RangeError: The message is larger than the bridge takes (" +
                                     std::string(atLeast ? "at least " : "") +
                                     std::to_string(size) + " bytes; the limit is " +
                                     std::to_string(limit) + ")");
}

// The line that says so.
inline std::string refusedLine(std::size_t size, std::size_t limit, bool atLeast = false,
                               const std::string& handler = "sized") {
    return "WebView: refused a script message to \"" + handler + "\" of " +
           std::string(atLeast ? "at least " : "") + std::to_string(size) +
           " bytes, over the limit of " + std::to_string(limit) + " bytes";
}

// An array whose length reads Infinity, and the least size it is refused with: the longest an
// array can claim, 2 * (2**53 - 1) + 1, as a double.
inline constexpr const char* kEndlessArray =
    "new Proxy([], {get: function (t, k) { return k === 'length' ? Infinity : t[k]; }})";
inline constexpr std::size_t kLongestArrayLeast = 18014398509481984ull;

// How many of `lines` hold `part`.
inline std::size_t linesHolding(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<std::size_t>(std::ranges::count_if(
        lines, [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

}  // namespace tarvo::e2e

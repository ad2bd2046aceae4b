#include "platform/linux/WebKitGtkWebView.hpp"

#include <webkit/webkit.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/MadeFailure.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/json/NumberText.hpp"

#include "platform/LogLine.hpp"
#include "platform/PageDocuments.hpp"
#include "platform/PageOrigins.hpp"
#include "platform/linux/BridgePageCaller.js.hpp"
#include "platform/linux/BridgePageSide.js.hpp"
#include "platform/linux/BridgeUtf8Size.js.hpp"
#include "platform/linux/BridgeWorldSide.js.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"

namespace tarvo::platform::linux_impl {

namespace {

// The handlers live in a script world of their own, where page scripts cannot run: there a
// script of ours, in every frame, posts each message together with what the page cannot
// forge, whether its frame is the main one, its document's origin and identity. The page keeps
// its contract, `window.webkit.messageHandlers.NAME.postMessage(x)`: in the page's own world a
// second script of ours stands in for WebKit's object and hands each call over as an event on
// an event target of the world's, which no page script can reach (it calls only built-ins it
// took before the page's first script, so no replacement a page makes is handed the target or
// its events); the event carries the body already as text, so the world reads no page object,
// and runs the world's listener at once, in the same frame. WebKit itself tells a handler
// nothing about the sending frame. The scripts are the Bridge*.js files beside this one.
constexpr const char* kWorld = "tarvo-bridge";

// The guard the page's side defines (BridgePageSide.js).
constexpr const char* kInDocument = "__tarvoInDocument__";
// The world's own channels (BridgeWorldSide.js).
constexpr const char* kScrollChannel = "tarvoScrollOffset";
constexpr const char* kDocumentChannel = "tarvoDocument";

std::string takeString(char* text) {
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// A text the bridge's world made (an origin, a document's identity), which holds no lone
// surrogate: read as it is. As bytes: a text may hold U+0000.
std::string madeText(JSCValue* string) {
    GBytes* bytes = jsc_value_to_string_as_bytes(string);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data ? data : "", size);
    g_bytes_unref(bytes);
    return text;
}

// A page's text is UTF-16 and may hold a lone surrogate, where JavaScriptCore's reading as
// UTF-8 stops short; so each lone half becomes U+FFFD first, as TextEncoder writes it and as
// BridgeUtf8Size.js counts it. The value's context is one of this process's, where no page
// code runs, so its String.prototype.toWellFormed is the built-in, which returns a well-formed
// text itself, uncopied. Should the call fail (a JavaScriptCore without it), the text is read
// as JavaScriptCore reads it.
std::string stringOf(JSCValue* string) {
    JSCValue* whole = jsc_value_object_invoke_method(string, "toWellFormed", G_TYPE_NONE);
    if (whole && !jsc_value_is_string(whole)) {
        jsc_context_clear_exception(jsc_value_get_context(string));
        g_clear_object(&whole);
    }
    std::string text = madeText(whole ? whole : string);
    if (whole) g_object_unref(whole);
    return text;
}

std::optional<JsValue> toJsValue(JSCValue* value) {
    if (!value || jsc_value_is_undefined(value)) return std::nullopt;
    if (jsc_value_is_null(value)) return JsValue::null();
    if (jsc_value_is_boolean(value)) return JsValue::boolean(jsc_value_to_boolean(value));
    if (jsc_value_is_number(value)) return JsValue::number(jsc_value_to_double(value));
    if (jsc_value_is_string(value)) return JsValue::string(stringOf(value));
    if (char* json = jsc_value_to_json(value, 0)) return JsValue::json(takeString(json));
    return JsValue::string(takeString(jsc_value_to_string(value)));  // e.g. a function
}

foundation::Failure toFailure(GError* error) {
    foundation::Failure failure("JavaScriptException",
                                error ? std::string(error->message) : std::string("unknown error"));
    g_clear_error(&error);
    return failure;
}

// The page's web process, which outlives the web view while evaluations sent to the page have
// not come back: a page that closes itself runs the answer it was just sent (its close's "OK")
// before its process ends. One the page does not finish within the bound ends all the same.
class PageProcess {
  public:
    explicit PageProcess(WebKitWebView* view) : view_(view) {}

    void sent() { ++running_; }
    void cameBack() {
        if (--running_ == 0 && closing_) end();
    }

    // The web view is let go, with its reference: the process ends now, or once the evaluations
    // sent have come back or the bound has passed. The default main context must keep running.
    static void close(const std::shared_ptr<PageProcess>& process) {
        process->closing_ = true;
        if (process->running_ == 0) {
            process->end();
            return;
        }
        process->bound_ = g_timeout_add_full(
            G_PRIORITY_DEFAULT,
            static_cast<guint>(WebKitGtkWebView::processEndBound.count()),
            [](gpointer data) {
                auto& self = **static_cast<std::shared_ptr<PageProcess>*>(data);
                self.bound_ = 0;
                self.end();
                return G_SOURCE_REMOVE;
            },
            new std::shared_ptr<PageProcess>(process),
            [](gpointer data) { delete static_cast<std::shared_ptr<PageProcess>*>(data); });
    }

  private:
    // WebKit would otherwise keep the process, and the page's memory, for a later page. Ending
    // it fails the evaluations still running, which may come back here at once.
    void end() {
        WebKitWebView* view = std::exchange(view_, nullptr);
        if (!view) return;
        webkit_web_view_terminate_web_process(view);
        g_object_unref(view);
        if (bound_) g_source_remove(std::exchange(bound_, 0));
    }

    WebKitWebView* view_;
    std::size_t running_ = 0;
    bool closing_ = false;
    guint bound_ = 0;
};

}  // namespace

struct WebKitGtkWebView::State {
    WebKitWebView* view = nullptr;  // our own reference, handed to `process` at the end
    std::shared_ptr<PageProcess> process;
    WebKitUserContentManager* content = nullptr;
    WebKitSettings* settings = nullptr;
    GCancellable* cancellable = nullptr;
    struct Handler {
        std::string name;
        // Shared, so a delivery keeps it while the handler removes itself.
        std::shared_ptr<MessageHandler> callback;
        gulong signal = 0;
    };
    std::vector<Handler> handlers;
    gulong scrollSignal = 0;
    gulong documentSignal = 0;
    gulong loadSignal = 0;
    ScrollOffset scroll;
    PageOrigins origins;
    PageDocuments documents;
    std::size_t messageLimit = WebView::messageLimit();

    Handler* find(std::string_view name) {
        auto it = std::find_if(handlers.begin(), handlers.end(),
                               [&](const Handler& h) { return h.name == name; });
        return it == handlers.end() ? nullptr : &*it;
    }
};

namespace {

using State = WebKitGtkWebView::State;

// What a GLib callback carries: the web view's state only weakly, so a callback that comes
// after the web view is gone finds nothing and does nothing.
template <class Payload>
struct Pending {
    std::weak_ptr<State> state;
    Payload payload;
};

// An evaluation sent to the page: it runs in the page's process until it comes back.
struct Evaluation {
    std::weak_ptr<State> state;
    WebView::Completion completion;
    std::shared_ptr<PageProcess> process;
};

struct MessageRoute {
    std::weak_ptr<State> state;
    std::string name;
};

// The body as the world's side sent it: a text, an object's JSON text, or another value.
JsValue bodyOf(JSCValue* text, JSCValue* json, JSCValue* value) {
    if (jsc_value_is_string(text)) return JsValue::string(stringOf(text));
    if (jsc_value_is_string(json)) return JsValue::json(stringOf(json));
    return toJsValue(value).value_or(JsValue::null());
}

std::string currentUri(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "about:blank";
}

// Only the world's side posts to the handlers: {mainFrame, origin, document}, which the world
// stamps, with the body as {text}, {json} or {value}, or {refused: size, atLeast} for a body
// refused.
void deliverMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    const auto* route = static_cast<MessageRoute*>(data);
    auto state = route->state.lock();
    if (!state || !jsc_value_is_object(value)) return;
    auto property = [&](const char* name) {
        return std::unique_ptr<JSCValue, decltype(&g_object_unref)>(
            jsc_value_object_get_property(value, name), g_object_unref);
    };
    auto isTrue = [&](const char* name) {
        const auto flag = property(name);
        return jsc_value_is_boolean(flag.get()) && jsc_value_to_boolean(flag.get());
    };
    const auto origin = property("origin");
    MessageSender sender{isTrue("mainFrame"), jsc_value_is_string(origin.get())
                                                  ? madeText(origin.get())
                                                  : std::string("null")};
    if (!state->origins.admit(route->name, sender, currentUri(state->view))) return;
    // Admitted as its message would have been: a frame that may not post leaves its drop line.
    if (const auto refused = property("refused"); jsc_value_is_number(refused.get())) {
        WebView::noteRefusal(route->name, jsc_value_to_double(refused.get()), state->messageLimit,
                             isTrue("atLeast"));
        return;
    }
    auto* handler = state->find(route->name);
    if (!handler) return;
    // The document that sent it, shown or not: only the browser's notices change which shows.
    std::uint64_t document = 0;
    if (const auto identity = property("document"); jsc_value_is_string(identity.get())) {
        document = state->documents.sender(madeText(identity.get()));
    }
    const auto callback = handler->callback;  // the handler may remove itself or the web view
    ScriptMessage message{
        route->name,
        bodyOf(property("text").get(), property("json").get(), property("value").get()), document};
    WebView::runGuarded("a script message handler", [&] { (*callback)(message); });
}

void deleteRoute(gpointer data, GClosure*) {
    delete static_cast<MessageRoute*>(data);
}

void noteScroll(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    auto state = static_cast<MessageRoute*>(data)->state.lock();
    if (!state || !jsc_value_is_array(value)) return;
    JSCValue* x = jsc_value_object_get_property_at_index(value, 0);
    JSCValue* y = jsc_value_object_get_property_at_index(value, 1);
    state->scroll = {jsc_value_to_double(x), jsc_value_to_double(y)};
    g_object_unref(x);
    g_object_unref(y);
}

// The main frame's world tells its document's identity as the document starts or comes back
// ({identity, cached: false}), and as it enters the back-forward cache ({identity, cached: true}).
// Each document tells from its own web process, so after a process swap the next document may
// be heard of first; the table waits for the late notice (PageDocuments).
void noteDocument(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    auto state = static_cast<MessageRoute*>(data)->state.lock();
    if (!state || !jsc_value_is_object(value)) return;
    JSCValue* identity = jsc_value_object_get_property(value, "identity");
    JSCValue* cached = jsc_value_object_get_property(value, "cached");
    if (jsc_value_is_string(identity)) {
        if (jsc_value_to_boolean(cached)) {
            state->documents.cached(madeText(identity));
        } else {
            state->documents.shown(madeText(identity));
        }
    }
    g_object_unref(identity);
    g_object_unref(cached);
}

void noteLoad(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto state = static_cast<MessageRoute*>(data)->state.lock();
    if (!state) return;
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            state->origins.loadStarted(currentUri(view));
            break;
        case WEBKIT_LOAD_COMMITTED:
            // Where the server redirects ended; a new document starts at the top.
            state->origins.loadCommitted(currentUri(view));
            state->scroll = {};
            break;
        case WEBKIT_LOAD_FINISHED:
            state->origins.loadEnded();
            break;
        default:
            break;
    }
}

// A script's function called with `arguments`, each a JavaScript expression of the view's own.
std::string called(std::string_view function, std::initializer_list<std::string_view> arguments) {
    std::string call(function);
    call += '(';
    std::string_view separator;
    for (const std::string_view argument : arguments) {
        call.append(separator).append(argument);
        separator = ", ";
    }
    return call + ");";
}

// `name` as a JavaScript string literal.
std::string literal(std::string_view name) {
    return foundation::json::jsStringLiteral(name, foundation::json::JsQuote::Single);
}

// Into every frame, before the page's own scripts; `world` absent for the page's world.
void addUserScript(WebKitUserContentManager* content, const std::string& source,
                   const char* world) {
    constexpr auto frames = WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
    constexpr auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    WebKitUserScript* script =
        world ? webkit_user_script_new_for_world(source.c_str(), frames, time, world, nullptr,
                                                 nullptr)
              : webkit_user_script_new(source.c_str(), frames, time, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

}  // namespace

WebKitGtkWebView::WebKitGtkWebView() : state_(std::make_shared<State>()) {
    if (!gtk_is_initialized() && !gtk_init_check()) {
        throw foundation::Failure("IllegalStateException", "GTK cannot open a display");
    }
    auto& s = *state_;
    s.view = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new()));
    s.content = webkit_web_view_get_user_content_manager(s.view);
    s.settings = webkit_web_view_get_settings(s.view);
    s.cancellable = g_cancellable_new();
    s.process = std::make_shared<PageProcess>(s.view);

    s.scrollSignal = g_signal_connect_data(
        s.content, (std::string("script-message-received::") + kScrollChannel).c_str(),
        G_CALLBACK(noteScroll), new MessageRoute{state_, kScrollChannel}, deleteRoute,
        GConnectFlags{});
    webkit_user_content_manager_register_script_message_handler(s.content, kScrollChannel, kWorld);
    s.documentSignal = g_signal_connect_data(
        s.content, (std::string("script-message-received::") + kDocumentChannel).c_str(),
        G_CALLBACK(noteDocument), new MessageRoute{state_, kDocumentChannel}, deleteRoute,
        GConnectFlags{});
    webkit_user_content_manager_register_script_message_handler(s.content, kDocumentChannel,
                                                                kWorld);
    using namespace scripts;
    // Both sides count a text's size with the same counter, each in its own world.
    addUserScript(s.content, called(kBridgePageSide, {literal(kInDocument), kBridgeUtf8Size}),
                  nullptr);
    addUserScript(s.content, called(kBridgePageCaller, {literal(pageCallerName)}), nullptr);
    addUserScript(s.content,
                  called(kBridgeWorldSide, {std::to_string(s.messageLimit), kBridgeUtf8Size}),
                  kWorld);
    s.loadSignal =
        g_signal_connect_data(s.view, "load-changed", G_CALLBACK(noteLoad),
                              new MessageRoute{state_, {}}, deleteRoute, GConnectFlags{});
}

WebKitGtkWebView::~WebKitGtkWebView() {
    auto& s = *state_;
    // Evaluations and snapshots still running end as cancelled and find no state.
    g_cancellable_cancel(s.cancellable);
    g_object_unref(s.cancellable);
    for (const auto& handler : s.handlers) {
        g_signal_handler_disconnect(s.content, handler.signal);
        webkit_user_content_manager_unregister_script_message_handler(s.content,
                                                                      handler.name.c_str(), kWorld);
    }
    g_signal_handler_disconnect(s.content, s.scrollSignal);
    webkit_user_content_manager_unregister_script_message_handler(s.content, kScrollChannel,
                                                                  kWorld);
    g_signal_handler_disconnect(s.content, s.documentSignal);
    webkit_user_content_manager_unregister_script_message_handler(s.content, kDocumentChannel,
                                                                  kWorld);
    webkit_user_content_manager_remove_all_scripts(s.content);
    g_signal_handler_disconnect(s.view, s.loadSignal);
    // The page reaches nothing of ours from now on; its process ends once it has run what it
    // was sent (a widget still shown then shows nothing).
    PageProcess::close(s.process);
}

void WebKitGtkWebView::loadUrl(std::string_view url) {
    requireAbsoluteUrl(url);
    webkit_web_view_load_uri(state_->view, std::string(url).c_str());
    // The view now shows the address as WebKit writes it (a punycode host, for one).
    state_->origins.opened(url, currentUri(state_->view));
}

void WebKitGtkWebView::evaluateJavaScript(std::string script, Completion completion) {
    if (!state_->origins.admitScript(currentUri(state_->view))) {
        if (!completion) return;
        // Later, as every completion: never inside the call.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) {
                const auto* pending = static_cast<Pending<Completion>*>(data);
                if (pending->state.lock()) {
                    runGuarded("an evaluation's completion",
                               [&] { pending->payload(std::nullopt, notShowingThePage()); });
                }
                return G_SOURCE_REMOVE;
            },
            new Pending<Completion>{state_, std::move(completion)},
            [](gpointer data) { delete static_cast<Pending<Completion>*>(data); });
        return;
    }
    // Even with nobody waiting for the outcome, its coming back tells the page ran the script.
    state_->process->sent();
    auto* pending = new Evaluation{state_, std::move(completion), state_->process};
    webkit_web_view_evaluate_javascript(
        state_->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
        state_->cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Evaluation> pending(static_cast<Evaluation*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            pending->process->cameBack();
            std::optional<JsValue> outcome;
            std::optional<foundation::Failure> failure;
            if (value) {
                outcome = toJsValue(value);
                g_object_unref(value);
            } else if (g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR,
                                       WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT)) {
                // The script ran; only its value (a promise, a DOM node) cannot cross.
                g_clear_error(&error);
            } else {
                failure = toFailure(error);
            }
            if (!pending->state.lock() || !pending->completion) return;
            runGuarded("an evaluation's completion",
                       [&] { pending->completion(std::move(outcome), std::move(failure)); });
        },
        pending);
}

void WebKitGtkWebView::evaluateJavaScriptIn(std::uint64_t document, std::string script,
                                            Completion completion) {
    // A document never heard of, or gone, has no identity, and its script runs nowhere. The
    // script's value tells which: true ran, false another document, null no guard at all.
    const std::string guard(kInDocument);
    std::string guarded = "typeof " + guard + " !== 'function' ? null : " + guard + "(" +
                          foundation::json::jsStringLiteral(state_->documents.identityOf(document),
                                                            foundation::json::JsQuote::Single) +
                          ", function () {\n" + script + "\n});";
    if (!completion) {
        evaluateJavaScript(std::move(guarded));
        return;
    }
    evaluateJavaScript(std::move(guarded), [completion = std::move(completion)](
                                               const std::optional<JsValue>& ran,
                                               const std::optional<foundation::Failure>& error) {
        if (ran == JsValue::boolean(false)) {
            completion(std::nullopt, notInTheDocument());
        } else if (ran == JsValue::null()) {
            completion(std::nullopt, noDocumentGuard());
        } else {
            completion(std::nullopt, error);
        }
    });
}

void WebKitGtkWebView::addScriptMessageHandler(std::string name, MessageHandler handler) {
    auto& s = *state_;
    if (s.find(name) || name == kScrollChannel || name == kDocumentChannel ||
        !webkit_user_content_manager_register_script_message_handler(s.content, name.c_str(),
                                                                     kWorld)) {
        throw foundation::madeFailure("IllegalArgumentException",
                                      "A script message handler is already registered under {}",
                                      platform::token(name));
    }
    const gulong signal = g_signal_connect_data(
        s.content, ("script-message-received::" + name).c_str(), G_CALLBACK(deliverMessage),
        new MessageRoute{state_, name}, deleteRoute, GConnectFlags{});
    s.handlers.push_back(
        {std::move(name), std::make_shared<MessageHandler>(std::move(handler)), signal});
}

void WebKitGtkWebView::removeScriptMessageHandler(std::string_view name) {
    auto& s = *state_;
    auto* handler = s.find(name);
    if (!handler) return;
    g_signal_handler_disconnect(s.content, handler->signal);
    webkit_user_content_manager_unregister_script_message_handler(s.content, handler->name.c_str(),
                                                                  kWorld);
    std::erase_if(s.handlers, [&](const State::Handler& h) { return h.name == name; });
}

std::uint64_t WebKitGtkWebView::document() const {
    return state_->documents.shownNumber();
}

std::size_t WebKitGtkWebView::documentsHeld() const {
    return state_->documents.size();
}

std::vector<std::string> WebKitGtkWebView::scriptMessageHandlerNames() const {
    std::vector<std::string> names;
    for (const auto& handler : state_->handlers) names.push_back(handler.name);
    return names;
}

void WebKitGtkWebView::setJavaScriptEnabled(bool enabled) {
    webkit_settings_set_enable_javascript(state_->settings, enabled);
}
bool WebKitGtkWebView::javaScriptEnabled() const {
    return webkit_settings_get_enable_javascript(state_->settings);
}

void WebKitGtkWebView::setJavaScriptCanOpenWindowsAutomatically(bool allowed) {
    webkit_settings_set_javascript_can_open_windows_automatically(state_->settings, allowed);
}
bool WebKitGtkWebView::javaScriptCanOpenWindowsAutomatically() const {
    return webkit_settings_get_javascript_can_open_windows_automatically(state_->settings);
}

ScrollOffset WebKitGtkWebView::scrollOffset() const {
    return state_->scroll;
}

void WebKitGtkWebView::setScrollOffset(ScrollOffset offset) {
    state_->scroll = offset;
    std::string script = "window.scrollTo(";
    foundation::json::appendDouble(script, offset.x);
    script += ", ";
    foundation::json::appendDouble(script, offset.y);
    script += ");";
    evaluateJavaScript(std::move(script));
}

void WebKitGtkWebView::snapshot(SnapshotCompletion completion) {
    auto* pending = new Pending<SnapshotCompletion>{state_, std::move(completion)};
    webkit_web_view_get_snapshot(
        state_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
        state_->cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending<SnapshotCompletion>> pending(
                static_cast<Pending<SnapshotCompletion>*>(data));
            GError* error = nullptr;
            GdkTexture* texture =
                webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
            g_clear_error(&error);
            std::optional<WebViewSnapshot> shot;
            if (texture) {
                GBytes* png = gdk_texture_save_to_png_bytes(texture);
                gsize size = 0;
                const auto* bytes = static_cast<const char*>(g_bytes_get_data(png, &size));
                shot = WebViewSnapshot{gdk_texture_get_width(texture),
                                       gdk_texture_get_height(texture), std::string(bytes, size)};
                g_bytes_unref(png);
                g_object_unref(texture);
            }
            if (!pending->state.lock() || !pending->payload) return;
            runGuarded("a snapshot's completion", [&] { pending->payload(std::move(shot)); });
        },
        pending);
}

GtkWidget* gtkWidgetOf(WebView& view) {
    auto* webKit = dynamic_cast<WebKitGtkWebView*>(&view);
    return webKit ? GTK_WIDGET(webKit->state_->view) : nullptr;
}

}  // namespace tarvo::platform::linux_impl

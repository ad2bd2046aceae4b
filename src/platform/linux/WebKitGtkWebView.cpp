#include "platform/linux/WebKitGtkWebView.hpp"

#include <webkit/webkit.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/MadeFailure.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/json/NumberText.hpp"

#include "platform/LogLine.hpp"
#include "platform/PageOrigins.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"

namespace tarvo::platform::linux_impl {

namespace {

// The handlers live in a script world of their own, where page scripts cannot run: there a
// script of ours, in every frame, posts each message together with what the page cannot
// forge, whether its frame is the main one and its document's origin. The page keeps its
// contract, `window.webkit.messageHandlers.NAME.postMessage(x)`: in the page's own world a
// second script of ours stands in for WebKit's object and hands each call over through a DOM
// event, which runs the world's listener at once, in the same frame. WebKit itself tells a
// handler nothing about the sending frame.
constexpr const char* kWorld = "tarvo-bridge";

// The page's side, in every frame. The world answers by cancelling the event; a message it
// leaves alone to a handler that exists was too large, and the page hears so at once, with the
// size and the limit the world told it of just before.
constexpr const char* kPageSide = R"JS((function () {
  var target = document, dispatch = EventTarget.prototype.dispatchEvent, apply = Reflect.apply,
      listen = EventTarget.prototype.addEventListener, Custom = CustomEvent,
      clone = structuredClone, made = Object.create(null), refused = null;
  apply(listen, target, ['tarvo-bridge-refused', function (event) { refused = event.detail; }]);
  function send(type, detail) {
    return !apply(dispatch, target, [new Custom(type, {detail: detail, cancelable: true})]);
  }
  function exists(name) {
    return typeof name === 'string' && send('tarvo-bridge-handler', name);
  }
  function tooLarge() {
    var sizes = refused && typeof refused.size === 'number' && typeof refused.limit === 'number'
        ? ' (' + refused.size + ' bytes; the limit is ' + refused.limit + ')' : '';
    return new RangeError('The message is larger than the bridge takes' + sizes);
  }
  function handler(name) {
    return made[name] || (made[name] = Object.freeze({postMessage: function (body) {
      refused = null;
      if (!send('tarvo-bridge-message', {name: name, body: clone(body)}) && exists(name)) {
        throw tooLarge();
      }
    }}));
  }
  // A handler is found by its registered name alone; any other name reads as on a plain object
  // (`toString` is Object.prototype's, with no postMessage), as on WebKit's own object.
  var handlers = new Proxy({}, {
    __proto__: null,
    get: function (target, name) { return exists(name) ? handler(name) : target[name]; },
    has: function (target, name) { return exists(name) || name in target; }
  });
  Object.defineProperty(window, 'webkit', {value: Object.freeze({messageHandlers: handlers})});
})();)JS";

// The page's caller (WebView::pageCallerName), in every frame, called with its name. It runs
// in the page's world, because the function it calls and that function's `this` live there;
// it keeps what it uses from before the page's first script, in this closure. At call time it
// reads nothing the page can replace or wrap: no global and no method of a prototype (no
// RegExp, String or Array method; a primitive text's in-range characters and its length are the
// text's own), of objects only the own elements of the arguments array the host's script wrote;
// an Error would have its text asked of the page's Error.prototype.toString, so a refusal
// throws a text.
// A built-in, a bound function and a proxy print as "{ [native code] }"; a script function
// prints its source, which can never end so (a bracketed `native code` is no expression).
constexpr const char* kPageCaller = R"JS((function (name) {
  'use strict';
  var apply = Reflect.apply, source = Function.prototype.toString;
  var spaces = '\t\n\v\f\r \u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008' +
      '\u2009\u200a\u2028\u2029\u202f\u205f\u3000\ufeff';
  function space(c) {
    for (var i = 0; i < spaces.length; ++i) if (spaces[i] === c) return true;
    return false;
  }
  // Where the white space that ends text[0, end) starts.
  function trim(text, end) {
    while (end > 0 && space(text[end - 1])) --end;
    return end;
  }
  // Whether text[0, end) ends with `word`; every index read is within both texts.
  function endsWith(text, end, word) {
    if (end < word.length) return false;
    for (var i = 0; i < word.length; ++i) {
      if (text[end - word.length + i] !== word[i]) return false;
    }
    return true;
  }
  // Whether the text ends as /\{\s*\[native code\]\s*\}\s*$/ would match.
  function builtIn(text) {
    var end = trim(text, text.length);
    if (!endsWith(text, end, '}')) return false;
    end = trim(text, end - 1);
    if (!endsWith(text, end, '[native code]')) return false;
    return endsWith(text, trim(text, end - 13), '{');
  }
  function call(owner, fn, args) {
    if (typeof fn !== 'function' || builtIn(apply(source, fn, []))) {
      throw 'Not a function of the page';
    }
    apply(fn, owner, args);
  }
  Object.defineProperty(window, name, {__proto__: null, value: Object.freeze(call)});
})()JS";

// The page's half of its document's identity, in every frame, called with the name of the guard
// it defines. The world's side makes the identity, and whichever of the two scripts starts
// second completes the handover, before the page's first script runs; here it stays in this
// closure, out of every page script's reach. The guard, `NAME(identity, call)`, calls `call`
// only when given its own document's identity, and tells whether it did: a document that has
// gone (a reload, another page, one kept in the back-forward cache) runs no answer meant for
// another, and a page learns nothing by guessing. A document brought back from that cache is
// the same JavaScript document, with the same closure.
constexpr const char* kInDocument = "__tarvoInDocument__";
constexpr const char* kPageDocument = R"JS((function (name) {
  'use strict';
  var apply = Reflect.apply, identity = '';
  function heard(event) {
    if (identity !== '' || typeof event.detail !== 'string') return;
    identity = event.detail;
    event.preventDefault();
    document.removeEventListener('tarvo-bridge-document', heard);
  }
  document.addEventListener('tarvo-bridge-document', heard);
  document.dispatchEvent(new Event('tarvo-bridge-document-asked'));
  function inDocument(expected, call) {
    if (identity === '' || expected !== identity) return false;
    apply(call, undefined, []);
    return true;
  }
  Object.defineProperty(window, name, {__proto__: null, value: Object.freeze(inDocument)});
})()JS";

// The world's side, in every frame, called with the message limit. It makes its document's
// identity, sends it with each message, and in the main frame tells it on a channel of ours
// that pages do not see, as the document starts and when it comes back from the back-forward
// cache; on another it reports the main frame's scroll position. A body goes on as the text
// native code reads of it (an object as its JSON text), so its size is known before it leaves
// the page's process: one past the limit goes no further than a note of its size.
constexpr const char* kScrollChannel = "tarvoScrollOffset";
constexpr const char* kDocumentChannel = "tarvoDocument";
constexpr const char* kWorldSide = R"JS((function (limit) {
  var handlers = window.webkit.messageHandlers, mainFrame = window === window.top,
      own = Object.prototype.hasOwnProperty, identity = '';
  crypto.getRandomValues(new Uint32Array(4)).forEach(function (word) {
    identity += (word + 0x100000000).toString(16).slice(1);
  });
  function tell() {
    return !document.dispatchEvent(new CustomEvent('tarvo-bridge-document',
                                                   {detail: identity, cancelable: true}));
  }
  if (!tell()) {
    // The page's side has not started yet: it asks once it has.
    document.addEventListener('tarvo-bridge-document-asked', function asked() {
      document.removeEventListener('tarvo-bridge-document-asked', asked);
      tell();
    });
  }
  if (mainFrame) {
    handlers.tarvoDocument.postMessage(identity);
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) handlers.tarvoDocument.postMessage(identity);
    }, true);
  }
  // A registered name is WebKit's object's own; `toString` and the other names it inherits are
  // no handlers.
  function pageHandler(name) {
    return typeof name === 'string' && name !== 'tarvoScrollOffset' && name !== 'tarvoDocument' &&
        own.call(handlers, name) ? handlers[name] : undefined;
  }
  function origin() {
    // WebKit makes a file: document's origin opaque; the web view compares it as "file://".
    return self.origin === 'null' && location.protocol === 'file:' ? 'file://' : self.origin;
  }
  document.addEventListener('tarvo-bridge-handler', function (event) {
    if (pageHandler(event.detail)) event.preventDefault();
  });
  // The text's size in UTF-8, counted only where it may pass the limit: a unit is at most three
  // bytes.
  function sizeOf(text) {
    if (text.length * 3 <= limit) return text.length;
    var size = text.length;
    for (var i = 0; i < text.length; ++i) {
      var unit = text.charCodeAt(i);
      if (unit < 0x80) continue;
      if (unit < 0x800) { size += 1; continue; }
      size += 2;  // a lone surrogate becomes U+FFFD; a pair, four bytes for two units
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.length &&
          (text.charCodeAt(i + 1) & 0xFC00) === 0xDC00) {
        ++i;
      }
    }
    return size;
  }
  // {text}, {json} or {value}: how native code reads the body.
  function content(body) {
    if (typeof body === 'string') return {text: body};
    if (body === null || typeof body !== 'object') return {value: body};
    var json;
    try { json = JSON.stringify(body); } catch (e) {}
    if (typeof json === 'string') return {json: json};
    try { return {text: String(body)}; } catch (e) { return {text: ''}; }
  }
  document.addEventListener('tarvo-bridge-message', function (event) {
    var message = event.detail, handler = message && pageHandler(message.name);
    if (!handler) return;
    var body = content(message.body), text = 'value' in body ? '' : body.text || body.json || '';
    var size = sizeOf(text);
    if (size > limit) {
      document.dispatchEvent(new CustomEvent('tarvo-bridge-refused',
                                             {detail: {size: size, limit: limit}}));
      handler.postMessage({refused: size});
      return;
    }
    event.preventDefault();
    body.mainFrame = mainFrame;
    body.origin = origin();
    body.document = identity;
    handler.postMessage(body);
  });
  if (mainFrame) {
    window.addEventListener('scroll', function () {
      handlers.tarvoScrollOffset.postMessage([window.scrollX, window.scrollY]);
    }, {passive: true});
  }
})()JS";

std::string takeString(char* text) {
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// As bytes: a string may hold U+0000.
std::string stringOf(JSCValue* string) {
    GBytes* bytes = jsc_value_to_string_as_bytes(string);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data ? data : "", size);
    g_bytes_unref(bytes);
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
    // The main frame's documents' identities, each at its number less one, and the number of
    // the one last heard from.
    std::vector<std::string> identities;
    std::uint64_t document = 0;
    std::size_t messageLimit = WebView::messageLimit();

    // The number of the document `identity` names, a new one for an identity not heard before.
    std::uint64_t numberOf(const std::string& identity) {
        const auto it = std::find(identities.begin(), identities.end(), identity);
        if (it == identities.end()) {
            identities.push_back(identity);
            return identities.size();
        }
        return static_cast<std::uint64_t>(it - identities.begin()) + 1;
    }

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

// Only the world's side posts to the handlers: {refused: size} for a body it refused, else
// {mainFrame, origin, document} with the body as {text}, {json} or {value}.
void deliverMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    const auto* route = static_cast<MessageRoute*>(data);
    auto state = route->state.lock();
    if (!state || !jsc_value_is_object(value)) return;
    auto property = [&](const char* name) {
        return std::unique_ptr<JSCValue, decltype(&g_object_unref)>(
            jsc_value_object_get_property(value, name), g_object_unref);
    };
    if (const auto refused = property("refused"); jsc_value_is_number(refused.get())) {
        const double size = jsc_value_to_double(refused.get());
        WebView::withinMessageLimit(route->name, size > 0 ? static_cast<std::size_t>(size) : 0,
                                    state->messageLimit);
        return;
    }
    const auto mainFrame = property("mainFrame");
    const auto origin = property("origin");
    MessageSender sender{
        jsc_value_is_boolean(mainFrame.get()) && jsc_value_to_boolean(mainFrame.get()),
        jsc_value_is_string(origin.get()) ? takeString(jsc_value_to_string(origin.get()))
                                          : std::string("null")};
    if (!state->origins.admit(route->name, sender, currentUri(state->view))) return;
    auto* handler = state->find(route->name);
    if (!handler) return;
    if (const auto document = property("document"); jsc_value_is_string(document.get())) {
        state->document = state->numberOf(stringOf(document.get()));
    }
    const auto callback = handler->callback;  // the handler may remove itself or the web view
    ScriptMessage message{route->name, bodyOf(property("text").get(), property("json").get(),
                                              property("value").get())};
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

// The main frame's world tells its document's identity as the document starts or comes back.
void noteDocument(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    auto state = static_cast<MessageRoute*>(data)->state.lock();
    if (!state || !jsc_value_is_string(value)) return;
    state->document = state->numberOf(stringOf(value));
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

// Into every frame, before the page's own scripts; `world` absent for the page's world.
void addUserScript(WebKitUserContentManager* content, const char* source, const char* world) {
    constexpr auto frames = WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
    constexpr auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    WebKitUserScript* script =
        world ? webkit_user_script_new_for_world(source, frames, time, world, nullptr, nullptr)
              : webkit_user_script_new(source, frames, time, nullptr, nullptr);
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
    addUserScript(s.content, kPageSide, nullptr);
    const std::string caller =
        kPageCaller +
        foundation::json::jsStringLiteral(pageCallerName, foundation::json::JsQuote::Single) + ");";
    addUserScript(s.content, caller.c_str(), nullptr);
    const std::string guard =
        kPageDocument +
        foundation::json::jsStringLiteral(kInDocument, foundation::json::JsQuote::Single) + ");";
    addUserScript(s.content, guard.c_str(), nullptr);
    addUserScript(s.content, (kWorldSide + std::to_string(s.messageLimit) + ");").c_str(), kWorld);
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
    const auto& identities = state_->identities;
    // A document never heard of has no identity, and its script runs nowhere.
    const std::string identity =
        document > 0 && document <= identities.size() ? identities[document - 1] : std::string();
    std::string guarded =
        std::string(kInDocument) + "(" +
        foundation::json::jsStringLiteral(identity, foundation::json::JsQuote::Single) +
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
    return state_->document;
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

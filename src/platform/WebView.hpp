#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Failure.hpp"

namespace tarvo::platform {

// A value that crossed the page boundary: a script's result or a script message's body.
class JsValue {
  public:
    enum class Kind { Null, Boolean, Number, String, Json };

    static JsValue null();
    static JsValue boolean(bool value);
    static JsValue number(double value);
    static JsValue string(std::string value);
    // An object or array, as its JSON text.
    static JsValue json(std::string text);

    Kind kind() const { return kind_; }
    // The value's text: a string as it is, a number in the library's number text ("1.0",
    // "2.5", "1.0E7"), "true" or "false", "null", an object or array as its JSON text.
    const std::string& text() const { return text_; }
    // The number, for a number; absent otherwise.
    std::optional<double> number() const;

    bool operator==(const JsValue& other) const = default;

  private:
    JsValue(Kind kind, std::string text, double number)
        : kind_(kind), text_(std::move(text)), number_(number) {}

    Kind kind_;
    std::string text_;
    double number_;
};

// What a page posted with `window.webkit.messageHandlers.NAME.postMessage(body)`, and from
// which of the main frame's JavaScript documents (WebView::document()): a bridge keeps it with
// the request the message made and names it in the answer (evaluateJavaScriptIn).
struct ScriptMessage {
    std::string name;
    JsValue body;
    std::uint64_t document = 0;
};

// Which document posted a script message: whether it is the page's main frame, and its origin
// as the page sees it (`self.origin`: "https://host:port", "file://" for a file: page, "null"
// for an opaque one such as data:, about: or a sandboxed frame).
struct MessageSender {
    bool mainFrame = true;
    std::string origin;
};

// The page's scroll position, in points from the top left corner of the document.
struct ScrollOffset {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const ScrollOffset&) const = default;
};

// What the web view shows, as a PNG image of `width` × `height` pixels.
struct WebViewSnapshot {
    int width = 0;
    int height = 0;
    std::string png;
};

// A web view showing one page. Every method is called on the main thread, and every
// completion and handler is called later on the main thread, never inside the call that
// started it, and never after the web view has been destroyed. A completion or handler that
// throws is reported on the log; the exception goes no further.
class WebView {
  public:
    // `result` is absent when the script ended with `undefined`, with a value that cannot cross
    // to native code (a promise, a DOM node), or failed; `error` is present exactly when it
    // failed (a thrown exception, a syntax error, no page).
    using Completion = std::function<void(std::optional<JsValue> result,
                                          std::optional<foundation::Failure> error)>;
    using MessageHandler = std::function<void(const ScriptMessage& message)>;
    // Absent when no image could be taken.
    using SnapshotCompletion = std::function<void(std::optional<WebViewSnapshot> snapshot)>;

    WebView() = default;
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;
    virtual ~WebView() = default;

    // Starts loading `url`. A text that is not an absolute URL (a scheme, and for http and
    // https a host; no spaces, controls or stray percent signs) throws a Failure without a
    // message, and nothing is loaded.
    virtual void loadUrl(std::string_view url) = 0;

    // Runs `script` in the page; `completion`, when given, receives the outcome. Values put
    // into a script go through the string-literal encoder (foundation/json/JsStringLiteral).
    // Scripts carry the bridge's answers, so one runs only while the view shows the page
    // loadUrl opened (the origins its messages may come from): after the page went to another
    // origin, the script is not run, one log line names the origin shown, and the completion
    // receives notShowingThePage().
    virtual void evaluateJavaScript(std::string script, Completion completion = {}) = 0;

    // Runs `script` as evaluateJavaScript does, but only in the main frame's JavaScript document
    // `document` (the number a message's `document` gave): the page checks as the script is about
    // to run, so a document that has gone meanwhile (reloaded, left for another page, or left
    // while the call was on its way) never runs it. A document brought back from the
    // back-forward cache is the same document, and so is one the page rewrote (document.open(),
    // document.write() after load); while it sits in the cache the view shows another, and a
    // script for it is not run. The page cannot read a document's identity, nor make a script
    // for another document run in its own. A script that ran gives the completion no result; one
    // not run gives it notInTheDocument(), or noDocumentGuard() when the document shown has no
    // guard to check with (the view's own scripts did not run in it).
    virtual void evaluateJavaScriptIn(std::uint64_t document, std::string script,
                                      Completion completion = {}) = 0;

    // Which JavaScript document the main frame shows, as far as the view has heard: a number
    // for each document, from 1 in the order the view first hears of them; 0 before the first.
    // Each load that commits makes a new document (a page loaded, reloaded, gone to in history
    // when not kept in the back-forward cache); one brought back from that cache keeps its
    // number, also after a trip to another site (another web process, whose documents the view
    // may hear of before it hears the one left entered the cache), as long as the cache keeps
    // it; and moving inside the document (a fragment, history.pushState) or rewriting it
    // (document.open()) keeps it too. It stands for no message's sender: a message names its own
    // (ScriptMessage::document), also when it is handled after the page moved on.
    virtual std::uint64_t document() const = 0;

    // Makes `window.webkit.messageHandlers.NAME.postMessage(x)` deliver to `handler`. Names are
    // kept in registration order. A name already registered throws a Failure and leaves the
    // first handler in place.
    //
    // The handlers belong to the page loadUrl opened. A message reaches its handler only when
    // the main frame posted it while the main frame's document, and the address the view
    // shows, have the origin of the URL last given to loadUrl, or of where that load ended when
    // its server redirected it. A message from a subframe, from any other origin or from an
    // opaque one (data:, about:, a sandboxed frame; file: unless loadUrl opened a file: page) is
    // dropped with one log line naming its origin: no handler sees it, so it is never answered.
    // Navigation is not affected: a page may go elsewhere, and its messages count again once
    // the view is back on the page's origin. A subframe that calls the main frame's own objects
    // (`parent.webkit...`, which only a frame of the page's origin can reach) posts as the main
    // frame: such a frame can script the page anyway.
    //
    // A body larger than messageLimit() (its UTF-8 text; an object's JSON text) is refused before
    // it leaves the page: the page's postMessage throws a RangeError, no handler sees it, and
    // one log line names its size.
    virtual void addScriptMessageHandler(std::string name, MessageHandler handler) = 0;
    // Removes the handler of that name; an unknown name is ignored.
    virtual void removeScriptMessageHandler(std::string_view name) = 0;
    // The registered names, in registration order.
    virtual std::vector<std::string> scriptMessageHandlerNames() const = 0;

    virtual void setJavaScriptEnabled(bool enabled) = 0;
    virtual bool javaScriptEnabled() const = 0;
    // Whether a page's script may open windows without a user gesture.
    virtual void setJavaScriptCanOpenWindowsAutomatically(bool allowed) = 0;
    virtual bool javaScriptCanOpenWindowsAutomatically() const = 0;

    // The last known scroll position of the page, and a jump to another one.
    virtual ScrollOffset scrollOffset() const = 0;
    virtual void setScrollOffset(ScrollOffset offset) = 0;

    // Takes an image of what the web view shows.
    virtual void snapshot(SnapshotCompletion completion) = 0;

    // The global name of the function, `NAME(owner, fn, args)`, that a web view defines in every
    // document before the page's own first script, for evaluated scripts that call a function
    // of the page's: it calls `fn` with `owner` as `this` and the array `args` when `fn` is a
    // function the page's own script made, and otherwise throws and calls nothing (a built-in,
    // a bound function, a proxy; anything not a function). It judges with the browser's own
    // built-ins as they were before the page's script ran, so a page that replaced
    // Function.prototype.toString, call, apply, bind, Reflect.apply or a RegExp or String method
    // can neither pass a built-in off as its own nor see the call. The name is a non-writable,
    // non-configurable property of the page's global object, so no page script replaces or
    // shadows it; it returns nothing, and what it throws is a text, whose message no page
    // method is asked for.
    static constexpr std::string_view pageCallerName = "__tarvoCallPageFunction__";

    // Whether `url` is an absolute URL that loadUrl accepts.
    static bool isAbsoluteUrl(std::string_view url);

    // The failure of a script not run because the view shows another origin than its page's:
    // one failure, so a completion can tell it from the page's own by identity.
    static foundation::Failure notShowingThePage();
    // The failure of a script evaluateJavaScriptIn did not run because its document has gone.
    static foundation::Failure notInTheDocument();
    // The failure of a script evaluateJavaScriptIn did not run because the document shown has no
    // guard to check its document with: the view's own scripts did not run there.
    static foundation::Failure noDocumentGuard();

    // The largest message body a web view made from now on takes, in bytes: the default until a
    // start-up installs the host's (SdkConfig::maxBridgeMessageBytes). Any thread.
    static std::size_t messageLimit();
    static void installMessageLimit(std::size_t bytes);

    // For implementations: runs a completion or handler; whatever it throws is logged under
    // `what` and goes no further.
    static void runGuarded(std::string_view what, const std::function<void()>& callback);
    // For implementations: whether a message body of `size` bytes to `handler` is within
    // `limit`; a refusal is logged in one line naming the size (`atLeast`: the least it has).
    static bool withinMessageLimit(std::string_view handler, std::size_t size, std::size_t limit,
                                   bool atLeast = false);
    // For implementations: a page's refusal of a message to `handler` over `limit`, naming the
    // size, which the page may have made up: a whole count past the limit is logged as
    // withinMessageLimit logs it, anything else (not finite, fractional, past what a size holds,
    // within the limit) is dropped with a line of its own.
    static void noteRefusal(std::string_view handler, double size, std::size_t limit,
                            bool atLeast);

  protected:
    // Throws loadUrl's failure unless `url` is an absolute URL.
    static void requireAbsoluteUrl(std::string_view url);
};

}  // namespace tarvo::platform

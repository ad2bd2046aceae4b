/*
 * Stands in for a page in tests: it runs no script and fetches nothing, but records calls in one
 * shared State and hands back outcomes the test supplies. Both evaluate calls meet in evaluate(),
 * which checks the shown origin, then the document number, and then asks the responder or queues
 * the completion for answer(). Messages are checked for a handler and for size when posted, then
 * for origin and again for a handler when delivered. Deliveries go through later(), which holds
 * State weakly, so a destroyed view delivers nothing.
 */
#include "platform/headless/HeadlessWebView.hpp"

#include <algorithm>

#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"
#include "platform/PageOrigins.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::platform::headless {

struct HeadlessWebView::State {
    std::vector<std::string> loadedUrls;
    std::vector<std::string> scripts;
    std::vector<DocumentScript> documentScripts;
    std::vector<std::pair<std::string, MessageHandler>> handlers;
    bool javaScriptEnabled = true;
    bool canOpenWindows = false;
    ScrollOffset scroll;
    std::optional<WebViewSnapshot> pageImage;
    Responder responder;
    // Completions of scripts evaluated while no responder was set, oldest first; answer() takes
    // them from the front.
    std::deque<Completion> waiting;
    PageOrigins origins;
    std::string shownUrl = "about:blank";
    // 0 until the first load; loadUrl and navigate raise it, redirectLoad does not.
    std::uint64_t document = 0;
    // Read once when the view is made, so a limit installed afterwards does not change this
    // view's.
    std::size_t messageLimit = WebView::messageLimit();

    // Null when the name is not registered. The pointer leads into `handlers`, so it must not be
    // kept across an add or a remove.
    MessageHandler* handler(std::string_view name) {
        auto it = std::find_if(handlers.begin(), handlers.end(),
                               [&](const auto& entry) { return entry.first == name; });
        return it == handlers.end() ? nullptr : &it->second;
    }
};

HeadlessWebView::HeadlessWebView(MainQueue& mainQueue)
    : mainQueue_(mainQueue), state_(std::make_shared<State>()) {}

HeadlessWebView::~HeadlessWebView() = default;

std::shared_ptr<WebView> HeadlessWebView::pageless() {
    // Never destroyed: the web views it makes may outlive any owner we could give it.
    static auto* const queue = new ManualMainQueue();
    return std::make_shared<HeadlessWebView>(*queue);
}

void HeadlessWebView::later(std::function<void(State&)> task) {
    mainQueue_.post([weak = std::weak_ptr<State>(state_), task = std::move(task)] {
        // The locked pointer keeps State alive until the task returns, even if the callback it
        // runs destroys the view.
        if (auto state = weak.lock()) task(*state);
    });
}

void HeadlessWebView::loadUrl(std::string_view url) {
    // Throws before anything is recorded, so a refused URL leaves the address, the origins and the
    // document number as they were.
    requireAbsoluteUrl(url);
    state_->loadedUrls.emplace_back(url);
    state_->origins.opened(url);
    state_->origins.loadStarted(url);
    state_->shownUrl = url;
    ++state_->document;
}

// Ends the load that loadUrl began at another address. The document number stays, since loadUrl
// has already raised it for this load.
void HeadlessWebView::redirectLoad(std::string url) {
    state_->origins.loadCommitted(url);
    state_->shownUrl = std::move(url);
}

// Moves the page without origins.opened() or an entry in `loadedUrls`, which belong to loadUrl
// alone. It makes a new document, so scripts aimed at the earlier number are no longer run.
void HeadlessWebView::navigate(std::string url) {
    state_->origins.loadStarted(url);
    state_->origins.loadCommitted(url);
    state_->shownUrl = std::move(url);
    ++state_->document;
}

std::uint64_t HeadlessWebView::document() const {
    return state_->document;
}

void HeadlessWebView::notRun(Completion completion, foundation::Failure failure) {
    if (!completion) return;
    later([completion = std::move(completion), failure = std::move(failure)](State&) {
        runGuarded("an evaluation's completion", [&] { completion(std::nullopt, failure); });
    });
}

void HeadlessWebView::evaluateJavaScriptIn(std::uint64_t document, std::string script,
                                           Completion completion) {
    // An empty completion is passed on empty: wrapped in the lambda below it would look present to
    // evaluate(), and calling it would throw.
    if (!completion) {
        evaluate(std::move(script), {}, document);
        return;
    }
    // What the page's function returned stays in the page.
    evaluate(
        std::move(script),
        [completion = std::move(completion)](const std::optional<JsValue>&,
                                             const std::optional<foundation::Failure>& error) {
            completion(std::nullopt, error);
        },
        document);
}

void HeadlessWebView::evaluateJavaScript(std::string script, Completion completion) {
    evaluate(std::move(script), std::move(completion), std::nullopt);
}

void HeadlessWebView::evaluate(std::string script, Completion completion,
                               std::optional<std::uint64_t> document) {
    const bool showing = state_->origins.admitScript(state_->shownUrl);
    // Recorded ahead of the checks, so refused scripts are listed too, with whether they were let
    // through. After loadUrl (document 1) and a navigate within the same origin (document 2), a
    // script for 1 is recorded with false, stays out of `scripts`, and its completion gets
    // notInTheDocument().
    if (document) {
        state_->documentScripts.push_back(
            {*document, script, showing && *document == state_->document});
    }
    // The origin is judged first, so a script that fails both checks reports notShowingThePage().
    if (!showing) {
        notRun(std::move(completion), notShowingThePage());
        return;
    }
    if (document && *document != state_->document) {
        notRun(std::move(completion), notInTheDocument());
        return;
    }
    state_->scripts.push_back(script);
    if (!completion) return;
    if (!state_->responder) {
        state_->waiting.push_back(std::move(completion));
        return;
    }
    // The responder is asked inside this call and only its answer is delayed. If it throws, the
    // exception is logged and the completion still runs, with the outcome as initialised here.
    Outcome outcome;
    runGuarded("a page responder", [&] { outcome = state_->responder(script); });
    later([completion = std::move(completion), outcome = std::move(outcome)](State&) {
        runGuarded("an evaluation's completion",
                   [&] { completion(outcome.result, outcome.error); });
    });
}

void HeadlessWebView::addScriptMessageHandler(std::string name, MessageHandler handler) {
    if (state_->handler(name)) {
        throw foundation::madeFailure("IllegalArgumentException",
                                      "A script message handler is already registered under {}",
                                      platform::token(name));
    }
    state_->handlers.emplace_back(std::move(name), std::move(handler));
}

void HeadlessWebView::removeScriptMessageHandler(std::string_view name) {
    std::erase_if(state_->handlers, [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> HeadlessWebView::scriptMessageHandlerNames() const {
    std::vector<std::string> names;
    for (const auto& entry : state_->handlers) names.push_back(entry.first);
    return names;
}

void HeadlessWebView::setJavaScriptEnabled(bool enabled) {
    state_->javaScriptEnabled = enabled;
}
bool HeadlessWebView::javaScriptEnabled() const {
    return state_->javaScriptEnabled;
}

void HeadlessWebView::setJavaScriptCanOpenWindowsAutomatically(bool allowed) {
    state_->canOpenWindows = allowed;
}
bool HeadlessWebView::javaScriptCanOpenWindowsAutomatically() const {
    return state_->canOpenWindows;
}

ScrollOffset HeadlessWebView::scrollOffset() const {
    return state_->scroll;
}
void HeadlessWebView::setScrollOffset(ScrollOffset offset) {
    state_->scroll = offset;
}

void HeadlessWebView::snapshot(SnapshotCompletion completion) {
    // The image the page shows now, delivered later as WebKit delivers it.
    later([completion = std::move(completion), image = state_->pageImage](State&) {
        runGuarded("a snapshot's completion", [&] { completion(image); });
    });
}

const std::vector<std::string>& HeadlessWebView::loadedUrls() const {
    return state_->loadedUrls;
}
const std::vector<std::string>& HeadlessWebView::evaluatedScripts() const {
    return state_->scripts;
}
const std::vector<HeadlessWebView::DocumentScript>& HeadlessWebView::documentScripts() const {
    return state_->documentScripts;
}

bool HeadlessWebView::postMessage(std::string name, JsValue body) {
    auto origin = PageOrigins::originOf(state_->shownUrl);
    return postMessage(std::move(name), std::move(body), {true, std::move(origin)});
}

bool HeadlessWebView::postMessage(std::string name, JsValue body, MessageSender sender) {
    // True means only that the message was queued; it can still be dropped at delivery. The
    // document number is taken now, so a message posted from document 1 still names 1 if the page
    // moves on before it is delivered.
    if (!state_->handler(name)) return false;
    if (!withinMessageLimit(name, body.text().size(), state_->messageLimit)) return false;
    later([message = ScriptMessage{std::move(name), std::move(body), state_->document},
           sender = std::move(sender)](State& state) {
        // The sender is who posted; what the view shows is judged at delivery, as WebKit does.
        if (!state.origins.admit(message.name, sender, state.shownUrl)) return;
        // Looked up at delivery, as WebKit does: a handler removed meanwhile gets nothing.
        if (auto* handler = state.handler(message.name)) {
            auto keep = *handler;  // the handler may remove itself
            runGuarded("a script message handler", [&] { keep(message); });
        }
    });
    return true;
}

// Affects later evaluations only: completions already in `waiting` still need answer().
void HeadlessWebView::setResponder(Responder responder) {
    state_->responder = std::move(responder);
}

// Settles the oldest waiting evaluation, or returns false when there is none. The completion
// leaves the queue before it is posted, so a second answer() goes to the next one.
bool HeadlessWebView::answer(Outcome outcome) {
    if (state_->waiting.empty()) return false;
    auto completion = std::move(state_->waiting.front());
    state_->waiting.pop_front();
    later([completion = std::move(completion), outcome = std::move(outcome)](State&) {
        runGuarded("an evaluation's completion",
                   [&] { completion(outcome.result, outcome.error); });
    });
    return true;
}

std::size_t HeadlessWebView::waitingEvaluations() const {
    return state_->waiting.size();
}

// A snapshot already asked for keeps the image it captured at that time.
void HeadlessWebView::setPageImage(std::optional<WebViewSnapshot> image) {
    state_->pageImage = std::move(image);
}

}  // namespace tarvo::platform::headless

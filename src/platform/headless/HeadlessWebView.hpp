#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/MainQueue.hpp"
#include "platform/WebView.hpp"

namespace tarvo::platform::headless {

// A web view without a page: it records what it is asked to do, and the test plays the page:
// it posts script messages, answers evaluations and sets the page's image. Completions and
// handlers run later, as tasks on the main queue, and never after the web view is gone.
class HeadlessWebView final : public WebView {
  public:
    struct Outcome {
        std::optional<JsValue> result;
        std::optional<foundation::Failure> error;
    };
    // Answers an evaluated script as the page would.
    using Responder = std::function<Outcome(const std::string& script)>;

    explicit HeadlessWebView(MainQueue& mainQueue);
    ~HeadlessWebView() override;

    // A web view whose completions and handlers wait on a queue that nothing runs: what a
    // screen environment starts with, until a test or a host gives it web views of its own.
    static std::shared_ptr<WebView> pageless();

    void loadUrl(std::string_view url) override;
    void evaluateJavaScript(std::string script, Completion completion = {}) override;
    // Judged as the script is evaluated: the page here runs it at once.
    void evaluateJavaScriptIn(std::uint64_t document, std::string script,
                              Completion completion = {}) override;
    void addScriptMessageHandler(std::string name, MessageHandler handler) override;
    void removeScriptMessageHandler(std::string_view name) override;
    std::uint64_t document() const override;
    std::vector<std::string> scriptMessageHandlerNames() const override;
    void setJavaScriptEnabled(bool enabled) override;
    bool javaScriptEnabled() const override;
    void setJavaScriptCanOpenWindowsAutomatically(bool allowed) override;
    bool javaScriptCanOpenWindowsAutomatically() const override;
    ScrollOffset scrollOffset() const override;
    void setScrollOffset(ScrollOffset offset) override;
    void snapshot(SnapshotCompletion completion) override;

    // --- the page's side, for tests ---

    // Every URL loaded, in order.
    const std::vector<std::string>& loadedUrls() const;
    // Every script evaluated, in order.
    const std::vector<std::string>& evaluatedScripts() const;
    // A script evaluateJavaScriptIn was given: the document it was for, and whether it ran.
    struct DocumentScript {
        std::uint64_t document = 0;
        std::string script;
        bool ran = false;
    };
    // Every script evaluateJavaScriptIn was given, in order, run or refused: which document
    // each was sent to, also when that document had gone.
    const std::vector<DocumentScript>& documentScripts() const;

    // Posts a message as the page's main frame would, from the document the view shows;
    // false, and nothing delivered, when no handler is registered under `name` or the body is
    // over the message limit (the page's call would throw there). A message the origin rule refuses is dropped at delivery.
    bool postMessage(std::string name, JsValue body);
    // The same, from the document `sender` names: a subframe, or a document of another origin.
    bool postMessage(std::string name, JsValue body, MessageSender sender);

    // A load commits as it starts here: loadUrl and navigate each make a new document, and the
    // view hears of it at once. A message names the document shown when it was posted
    // (ScriptMessage::document); document() names the one shown now, as in the WebKit view.

    // The load loadUrl asked for was redirected by its server: the view shows `url`, and its
    // origin counts as the opened page's. The same load, so the same document.
    void redirectLoad(std::string url);
    // The page takes its main frame to `url` (a link, a script, a form, a reload when `url` is
    // the one shown): the view shows it, in a new document.
    void navigate(std::string url);

    // Answers every later evaluation through `responder`. Without one, evaluations that have a
    // completion wait for `answer`.
    void setResponder(Responder responder);
    // Completes the oldest waiting evaluation; false when none is waiting.
    bool answer(Outcome outcome);
    std::size_t waitingEvaluations() const;

    // The image `snapshot` answers; absent by default.
    void setPageImage(std::optional<WebViewSnapshot> image);

  private:
    struct State;
    // Queues `task` on the main queue; it runs only while this web view is alive.
    void later(std::function<void(State&)> task);
    // Runs `script` as the page would, in `document` only when one is given.
    void evaluate(std::string script, Completion completion, std::optional<std::uint64_t> document);
    // Gives `completion`, later, the outcome of a script not run.
    void notRun(Completion completion, foundation::Failure failure);

    MainQueue& mainQueue_;
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::platform::headless

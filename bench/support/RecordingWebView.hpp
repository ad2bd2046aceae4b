/*
 * Sits between a screen and its web view so that a measuring loop can see what the screen
 * evaluates. Both evaluate calls raise one shared counter and overwrite one shared text before
 * they forward; the other calls pass through unrecorded. A benchmark waits for the counter to grow
 * to end a trip, then compares the text with the answer it expects.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WebView.hpp"

namespace tarvo::bench {

// A web view that counts the scripts it is asked to evaluate and keeps the last one, and hands
// everything on to `engine`; without an engine it is a web view without a page.
class RecordingWebView final : public platform::WebView {
public:
    explicit RecordingWebView(std::shared_ptr<platform::WebView> engine = nullptr)
        : engine_(std::move(engine)) {}

    void loadUrl(std::string_view url) override {
        if (engine_) engine_->loadUrl(url);
    }
    // Without an engine the script still counts, but the completion is dropped uncalled, so
    // nothing may wait for it.
    void evaluateJavaScript(std::string script, Completion completion) override {
        ++evaluated;
        // Copied before the forward below moves `script` away; in the other order `last` would
        // keep a moved-from string.
        last = script;
        if (engine_) engine_->evaluateJavaScript(std::move(script), std::move(completion));
    }
    void evaluateJavaScriptIn(std::uint64_t document, std::string script,
                              Completion completion) override {
        ++evaluated;
        last = script;
        if (engine_) {
            engine_->evaluateJavaScriptIn(document, std::move(script), std::move(completion));
        }
    }
    void addScriptMessageHandler(std::string name, MessageHandler handler) override {
        if (engine_) engine_->addScriptMessageHandler(std::move(name), std::move(handler));
    }
    void removeScriptMessageHandler(std::string_view name) override {
        if (engine_) engine_->removeScriptMessageHandler(name);
    }
    std::uint64_t document() const override { return engine_ ? engine_->document() : 0; }
    std::vector<std::string> scriptMessageHandlerNames() const override {
        return engine_ ? engine_->scriptMessageHandlerNames() : std::vector<std::string>{};
    }
    void setJavaScriptEnabled(bool enabled) override {
        if (engine_) engine_->setJavaScriptEnabled(enabled);
    }
    // Without an engine scripts count as enabled, while opening windows counts as not allowed.
    bool javaScriptEnabled() const override { return !engine_ || engine_->javaScriptEnabled(); }
    void setJavaScriptCanOpenWindowsAutomatically(bool allowed) override {
        if (engine_) engine_->setJavaScriptCanOpenWindowsAutomatically(allowed);
    }
    bool javaScriptCanOpenWindowsAutomatically() const override {
        return engine_ && engine_->javaScriptCanOpenWindowsAutomatically();
    }
    platform::ScrollOffset scrollOffset() const override {
        return engine_ ? engine_->scrollOffset() : platform::ScrollOffset{};
    }
    void setScrollOffset(platform::ScrollOffset offset) override {
        if (engine_) engine_->setScrollOffset(offset);
    }
    void snapshot(SnapshotCompletion completion) override {
        if (engine_) engine_->snapshot(std::move(completion));
    }

    // Counts requests, not finished scripts. A script given straight to the engine, as screenTrips
    // does with "start()", is not counted.
    long evaluated = 0;
    std::string last;

private:
    std::shared_ptr<platform::WebView> engine_;
};

}  // namespace tarvo::bench

// The fixture of the web view's end-to-end tests: one WebKitGTK view in a window, its pages
// from the loopback mock, under Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::e2e {

class WebViewE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        prepareWebKitEnvironment();
        backend = pageServer();
        queue = std::make_unique<platform::linux_impl::GLibMainQueue>();
        makeView();
    }

    // A fresh web view in the window; it takes the message limit installed now.
    void makeView() {
        window.reset();
        view = std::make_unique<platform::linux_impl::WebKitGtkWebView>();
        window = std::make_unique<WebViewWindow>(*view, 480, 640);
        trace = std::make_unique<LoadTrace>(*view);
        view->addScriptMessageHandler("loaded", [this](const platform::ScriptMessage& m) {
            loaded.push_back(m.body.text());
        });
    }

    // A fresh web view that takes `bytes` as its message limit; the next views take the
    // default again.
    void makeViewWithLimit(std::size_t bytes) {
        platform::WebView::installMessageLimit(bytes);
        makeView();
        platform::WebView::installMessageLimit(platform::SdkConfig{}.maxBridgeMessageBytes);
    }

    void TearDown() override {
        window.reset();
        view.reset();
        if (queue)
            queue->runUntil([] { return false; },
                            std::chrono::milliseconds(50));  // let cancelled work finish
    }

    std::string page(const std::string& name) const {
        return backend->baseUrl() + "/pages/" + name;
    }

    void load(const std::string& name) {
        const auto before = loaded.size();
        view->loadUrl(page(name));
        ASSERT_TRUE(queue->runUntil([&] { return loaded.size() > before; }, kBound))
            << name << " did not load; " << trace->text() << "; the page: " << pageState();
        ASSERT_EQ(loaded.back(), "/pages/" + name);
    }

    // Whether the page runs scripts and finds the handler it tells its load to, for a load
    // that did not come.
    std::string pageState() {
        const auto outcome =
            awaitOutcome(*view, *queue,
                         "document.URL + ' ' + document.readyState + ', loaded: ' + "
                         "typeof window.webkit.messageHandlers.loaded",
                         std::chrono::seconds(10));
        if (!outcome) return "no answer";
        if (outcome->error) return std::string("an error: ") + outcome->error->what();
        return outcome->result.value_or(platform::JsValue::null()).text();
    }

    ScriptOutcome evaluate(const std::string& script) {
        const auto outcome = awaitOutcome(*view, *queue, script);
        EXPECT_TRUE(outcome.has_value()) << script;
        return outcome.value_or(ScriptOutcome{});
    }

    // What `script` gives in the page, as text ("null" for nothing).
    std::string inPage(const std::string& script) {
        return evaluate(script).result.value_or(platform::JsValue::null()).text();
    }

    std::unique_ptr<mockbackend::MockBackend> backend;
    std::unique_ptr<platform::linux_impl::GLibMainQueue> queue;
    std::unique_ptr<platform::linux_impl::WebKitGtkWebView> view;
    std::unique_ptr<WebViewWindow> window;
    std::unique_ptr<LoadTrace> trace;
    std::vector<std::string> loaded;
};

}  // namespace tarvo::e2e

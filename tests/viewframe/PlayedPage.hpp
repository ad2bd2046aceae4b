#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::viewframe::testing {

// The page a bridge test plays on a headless web view, as the frames' screens meet it: the page
// opened, its messages posted from the document it shows and handed over by the main loop, and
// what each document heard kept apart, so that an answer is checked in the document it is for:
// what a document ran, and what was sent to it after it had gone.
class PlayedPage {
  public:
    using Lines = std::vector<std::string>;
    using Responder = platform::headless::HeadlessWebView::Responder;

    static constexpr const char* kUrl = "https://app.example/index.html";

    // Opens `url`, unless it is empty: a frame's screen opens its page itself.
    PlayedPage(platform::headless::HeadlessWebView& view, platform::headless::ManualMainQueue& queue,
               std::string_view url = kUrl)
        : view_(view), queue_(queue) {
        if (!url.empty()) view_.loadUrl(url);
        respond({});
    }
    // The view may outlive the page played on it (a screen's view does).
    ~PlayedPage() { view_.setResponder({}); }
    PlayedPage(const PlayedPage&) = delete;
    PlayedPage& operator=(const PlayedPage&) = delete;

    // Posts `body` under `name` as the page's main frame does and runs the main loop until the
    // message has been handled; answers the document that posted it.
    std::uint64_t post(const std::string& name, const std::string& body) {
        const std::uint64_t from = postLeft(name, body);
        queue_.runUntilIdle();
        return from;
    }
    // The same, the message left for the main loop to hand over: the page may move on first.
    std::uint64_t postLeft(const std::string& name, const std::string& body) {
        const std::uint64_t from = view_.document();
        if (!view_.postMessage(name, platform::JsValue::string(body))) {
            ADD_FAILURE() << "the page could not post under " << name;
        }
        return from;
    }

    // The scripts the document `document` ran, in order; only those starting with `call` when
    // it is given.
    Lines heardBy(std::uint64_t document, std::string_view call = {}) const {
        Lines scripts;
        for (const auto& [heardIn, script] : heard_) {
            if (heardIn == document && script.starts_with(call)) scripts.push_back(script);
        }
        return scripts;
    }

    // The scripts sent to document `document` that it did not run, because it no longer showed
    // (an answer that went to the document that asked, after it had gone), in order; only
    // those starting with `call` when it is given.
    Lines refusedBy(std::uint64_t document, std::string_view call = {}) const {
        Lines scripts;
        for (const auto& sent : view_.documentScripts()) {
            if (!sent.ran && sent.document == document && sent.script.starts_with(call)) {
                scripts.push_back(sent.script);
            }
        }
        return scripts;
    }

    // Answers each evaluation through `responder` (each as run without failure when none).
    void respond(Responder responder) {
        view_.setResponder([this, responder = std::move(responder)](const std::string& script) {
            heard_.emplace_back(view_.document(), script);
            return responder ? responder(script)
                             : platform::headless::HeadlessWebView::Outcome{};
        });
    }

  private:
    platform::headless::HeadlessWebView& view_;
    platform::headless::ManualMainQueue& queue_;
    std::vector<std::pair<std::uint64_t, std::string>> heard_;
};

}  // namespace tarvo::viewframe::testing

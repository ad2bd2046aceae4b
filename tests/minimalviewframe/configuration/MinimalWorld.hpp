#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../viewframe/PlayedPage.hpp"
#include "../LineForms.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::minimalviewframe::testing {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using Lines = std::vector<std::string>;

// Runs `body` on a thread of its own, so that it meets a bus of its own.
inline void onFreshBus(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

// Records what "closeActivity" asks of the host's controllers; throws when told to.
struct FakeNavigator final : ScreenNavigator {
    void dismiss(platform::ui::ViewController&) override { act("dismiss"); }
    void popToRoot(platform::ui::ViewController&) override { act("popToRoot"); }
    void act(const std::string& what) {
        if (failure) throw Failure(*failure);
        calls.push_back(what);
    }
    Lines calls;
    std::optional<std::string> failure;
};

// Knows "MAPS" and "GOOGLE_MAPS"; records every call.
struct FakeMapDirections final : MapDirections {
    bool openLocation(const std::string& appName, const std::string& originLatitude,
                      const std::string&, const std::string&, const std::string&,
                      const std::optional<std::string>& travelmode) override {
        calls.push_back("openLocation " + appName + " " + originLatitude + " " +
                        travelmode.value_or("null"));
        if (failure) throw Failure(*failure);
        return appName == "MAPS" || appName == "GOOGLE_MAPS";
    }
    bool openLocationInWaze(const std::string& latitude, const std::string&,
                            const std::optional<std::string>& navigate, std::int32_t zoom) override {
        calls.push_back("openLocationInWaze " + latitude + " " + navigate.value_or("null") + " " +
                        std::to_string(zoom));
        if (failure) throw Failure(*failure);
        return true;
    }
    Lines calls;
    std::optional<std::string> failure;
};

// A minimal bridge over a headless web view, on the calling thread's bus: the test plays the
// page, whose "minimal" messages reach `manager` as the frame's screen hands them over, with
// the document that posted them, and reads the scripts each document was given.
struct MinimalWorld {
    explicit MinimalWorld(std::optional<std::string> path = std::nullopt,
                          std::shared_ptr<platform::ui::ViewController> root = nullptr,
                          bool disableTopBar = true,
                          std::shared_ptr<ScreenNavigator> realNavigator = nullptr)
        : injector(std::make_unique<JavascriptInjector>(
              view, root, disableTopBar, std::move(path),
              JavascriptInjector::Ports{
                  realNavigator ? realNavigator : std::shared_ptr<ScreenNavigator>(navigator),
                  directions, {}, {}})) {
        view.addScriptMessageHandler("minimal", [this](const platform::ScriptMessage& message) {
            asker = message.document;
            refusal.reset();
            if (!injector) return;
            try {
                injector->manager(message.body.text(), viewframe::AskingDocument::of(message));
            } catch (const Failure& failure) {
                refusal = failure.messageOrNull();
            }
        });
    }

    // Serves `topic` with `handler`, keeping every request it sees as its text form.
    void serve(const std::string& topic, bus::Handler handler) {
        bus::Bus::bus().subscribe(topic, [this, topic, handler](const RequestMessage& request) {
            requests.push_back(topic + " " + request.toString());
            return handler(request);
        });
    }

    // A handler answering `result` (an error answer with `reason` when no result is given).
    static bus::Handler answering(std::optional<std::string> result,
                                  std::optional<std::string> reason = std::nullopt) {
        return [result, reason](const RequestMessage& request) {
            std::optional<Failure> error;
            if (!result) error = Failure(reason);
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), result, error));
        };
    }

    // The page posts `body` and the bridge handles it; answers what `manager` threw, which
    // the screen catches.
    std::optional<std::string> post(const std::string& body) {
        page.post("minimal", body);
        return refusal;
    }

    // The page's envelope, written as a page's JSON.stringify would.
    static std::string envelope(const std::string& functionName, const std::string& args,
                                const std::string& operationId = "op-7") {
        return foundation::record::write(MinimalRequest{{}, functionName, args, operationId});
    }

    const Lines& scripts() const { return view.evaluatedScripts(); }
    // What the document that posted the last message handled heard.
    Lines heard() const { return page.heardBy(asker); }

    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    platform::headless::HeadlessWebView view{queue};
    viewframe::testing::PlayedPage page{view, queue};
    // The document that posted the last message handled, and what handling it threw.
    std::uint64_t asker = 0;
    std::optional<std::string> refusal;
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<FakeMapDirections> directions = std::make_shared<FakeMapDirections>();
    std::unique_ptr<JavascriptInjector> injector;
    Lines requests;
};

}  // namespace tarvo::minimalviewframe::testing

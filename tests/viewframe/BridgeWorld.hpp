#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlayedPage.hpp"
#include "bus/service/Bus.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::viewframe::testing {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Single;

// Runs `body` on a thread of its own, so that it meets a bus of its own.
inline void onFreshBus(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

// A classic bridge over a headless web view, on the calling thread's bus: the test plays the
// page, whose calls reach the injector as the frame's screen hands them over, with the document
// that posted them, and reads the scripts each document was given.
struct BridgeWorld {
    explicit BridgeWorld(std::string type = "xxx")
        : injector(std::make_unique<JavascriptInjector>(view, std::move(type))) {
        view.addScriptMessageHandler("_tarvoBridge_", [this](const platform::ScriptMessage& m) {
            if (injector) injector->jsToNative(m.body.text(), AskingDocument::of(m));
        });
    }

    // The page's call `envelope`, handled; answers the document that posted it.
    std::uint64_t post(const std::string& envelope) { return page.post("_tarvoBridge_", envelope); }

    // Serves `topic` with `handler`, keeping every request it sees.
    void serve(const std::string& topic, bus::Handler handler) {
        bus::Bus::bus().subscribe(topic, [this, handler](const RequestMessage& request) {
            requests.push_back(request);
            return handler(request);
        });
    }
    // A handler answering `result` (or, when absent, an error) under the request's id.
    static bus::Handler answering(std::optional<std::string> result) {
        return [result](const RequestMessage& request) {
            return Single<ResponseMessage>::just(
                result ? ResponseMessage(request.id(), result)
                       : ResponseMessage(request.id(), std::nullopt,
                                         foundation::Failure(std::string("refused"))));
        };
    }
    // A handler that answers later: each request's emitter is added to `held`, for the test to
    // answer with.
    static bus::Handler holding(std::vector<Single<ResponseMessage>::Emitter>& held) {
        return [&held](const RequestMessage&) {
            auto [answer, emitter] = Single<ResponseMessage>::pending();
            held.push_back(emitter);
            return answer;
        };
    }
    // Publishes an event on "MICROAPP_EVENTS"; answers what the subscribers answered, nothing
    // when nobody serves the topic.
    std::vector<ResponseMessage> event(std::optional<std::string> headers,
                                       std::optional<std::string> parameters) {
        try {
            const auto answers = bus::Bus::bus().publish(
                "MICROAPP_EVENTS", RequestMessage("e1", std::move(headers), std::move(parameters)));
            return *answers.value();
        } catch (const foundation::Failure&) {
            return {};
        }
    }
    static std::string eventHeaders(const std::string& instanceId, const std::string& name) {
        return R"({   "instanceId": ")" + instanceId + R"(",   "eventName":")" + name + "\"}";
    }

    const std::vector<std::string>& scripts() const { return view.evaluatedScripts(); }

    platform::headless::ScopedLogCapture log;
    platform::headless::ManualMainQueue queue;
    platform::headless::HeadlessWebView view{queue};
    PlayedPage page{view, queue};
    std::vector<RequestMessage> requests;
    std::unique_ptr<JavascriptInjector> injector;
};

}  // namespace tarvo::viewframe::testing

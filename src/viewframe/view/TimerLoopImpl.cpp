#include "viewframe/view/TimerLoopImpl.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/LogLine.hpp"

namespace tarvo::viewframe {

using platform::printLine;

namespace {
constexpr std::chrono::milliseconds kPeriod{500};
}  // namespace

struct TimerLoopImpl::State {
    std::function<void()> onTick;
    std::shared_ptr<platform::Timer> timer;
    // Counts starts and stops: an evaluation answered after a stop belongs to an older run.
    std::uint64_t run = 0;
};

TimerLoopImpl::TimerLoopImpl(std::weak_ptr<platform::WebView> webView,
                             std::weak_ptr<BaseViewFrameInterface> frame,
                             platform::TimerScheduler& timers)
    : timers_(timers), state_(std::make_shared<State>()) {
    std::weak_ptr<State> weakState = state_;
    state_->onTick = [weakState, webView = std::move(webView), frame = std::move(frame)] {
        printLine("IOS onTick()");
        const auto state = weakState.lock();
        const auto view = webView.lock();
        if (!state || !view) return;
        const std::uint64_t run = state->run;
        view->evaluateJavaScript(
            "window.history.length;",
            [weakState, frame, run](std::optional<platform::JsValue> result,
                                    std::optional<foundation::Failure> error) {
                // The page answers the history's length, and a page can answer anything.
                printLine("response:{}",
                          result ? std::optional<std::string_view>(result->text()) : std::nullopt);
                printLine("error:{}", error);
                // A late answer must not undo what the page set once the timer stopped.
                const auto state = weakState.lock();
                if (!state || !state->timer || state->run != run) return;
                const auto chrome = frame.lock();
                if (!chrome) return;
                const bool oneEntry = result && result->number() == 1.0;
                chrome->switchGoBackButton(!oneEntry);
            });
    };
}

TimerLoopImpl::~TimerLoopImpl() { stop(); }

const std::function<void()>& TimerLoopImpl::onTick() const { return state_->onTick; }

void TimerLoopImpl::setOnTick(std::function<void()> action) { state_->onTick = std::move(action); }

void TimerLoopImpl::startWith(int /*interval*/) {
    // A second start replaces the running timer rather than doubling the ticks.
    stop();
    std::weak_ptr<State> weakState = state_;
    state_->timer = timers_.schedule(kPeriod, true, true, [weakState] {
        const auto state = weakState.lock();
        if (!state || !state->onTick) return;
        const auto tick = state->onTick;  // the action may replace itself
        tick();
    });
    ++state_->run;
}

void TimerLoopImpl::stop() {
    if (state_->timer) {
        state_->timer->invalidate();
        ++state_->run;
    }
    state_->timer.reset();
}

bool TimerLoopImpl::isLooping() const { return state_->timer != nullptr; }

}  // namespace tarvo::viewframe

#pragma once

#include <functional>
#include <memory>

#include "platform/TimerScheduler.hpp"
#include "platform/WebView.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"
#include "viewframe/core/userstory/TimerLoop.hpp"

namespace tarvo::viewframe {

// Keeps the go-back button in step with the page's history until the page takes over: each
// tick asks the page for its history length and hides the button at exactly one entry.
// The tick holds the web view and the chrome weakly, so a running timer keeps neither alive.
class TimerLoopImpl final : public TimerLoop {
public:
    TimerLoopImpl(std::weak_ptr<platform::WebView> webView,
                  std::weak_ptr<BaseViewFrameInterface> frame, platform::TimerScheduler& timers);
    ~TimerLoopImpl() override;

    const std::function<void()>& onTick() const override;
    void setOnTick(std::function<void()> action) override;
    void startWith(int interval) override;
    void stop() override;
    bool isLooping() const override;

private:
    struct State;
    platform::TimerScheduler& timers_;
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::viewframe

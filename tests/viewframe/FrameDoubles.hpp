#pragma once

// Test doubles for the frame's interfaces.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"

namespace tarvo::viewframe::testing {

// A frame view that records the calls it receives; `onActivityConfig` plays the chrome's part.
struct RecordingFrame final : BaseViewFrameInterface {
    std::vector<std::string> calls;
    std::vector<bool> goBackSwitches;
    std::function<void(const ConfigurationImpl&)> onActivityConfig;

    std::shared_ptr<ViewFramePresenterInterface> presenter() const override { return nullptr; }
    void setPresenter(std::shared_ptr<ViewFramePresenterInterface>) override {}
    bool setActivityConfig(const ConfigurationImpl& config) override {
        calls.push_back("setActivityConfig " + config.url);
        if (onActivityConfig) onActivityConfig(config);
        return true;
    }
    bool setViewFrameTopBar() override { return true; }
    bool mountComponents() override {
        calls.push_back("mountComponents");
        return true;
    }
    void hideSplashScreen() override {}
    void showSplashScreen() override {}
    void switchGoBackButton(bool state) override { goBackSwitches.push_back(state); }
};

// The text of what `action` throws, or "no failure".
inline std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const foundation::Failure& failure) {
        return failure.text();
    }
    return "no failure";
}

}  // namespace tarvo::viewframe::testing

#include "facade/StartUp.hpp"

#include <string>
#include <string_view>

#include "platform/Log.hpp"

namespace tarvo::facade {

namespace {

using foundation::Failure;

constexpr std::string_view kUnservedTopic = "No topic is registered under key: ";
constexpr std::string_view kTokenNotStored = "No fué posible almacenar el token";

void printBanner() {
    const char* stars = "**********************************************";
    for (int i = 0; i < 3; ++i) platform::printLine(stars);
    platform::printLine(
        "******************SDKTARVOAPI-V.24_07_2020(09:31) 1.0.44 QA****************************");
    for (int i = 0; i < 3; ++i) platform::printLine(stars);
}

}  // namespace

bool passesStepGuard(const Failure& failure) {
    const auto& message = failure.message();
    if (!message) return false;
    return message->starts_with(kUnservedTopic) || *message == kTokenNotStored;
}

StartUp& StartUp::process() {
    static StartUp startUp;
    return startUp;
}

InitResult StartUp::run(const std::function<void()>& prepare, const std::vector<Step>& steps) {
    if (initialized_.load()) {
        platform::printLine(kAlreadyStarted);
        std::lock_guard lock(mutex_);
        return outcome_;
    }
    if (prepare) prepare();
    printBanner();
    initialized_.store(true);
    InitResult outcome = runSteps(steps);
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    return outcome;
}

InitResult StartUp::runSteps(const std::vector<Step>& steps) {
    // A flag rather than the collected texts: a failure whose message is empty still counts.
    bool failed = false;
    for (const Step& step : steps) {
        try {
            step();
        } catch (...) {
            const Failure failure = Failure::fromCurrentException();
            if (passesStepGuard(failure)) return InitResult{failure};
            platform::printError(failure.messageOrNull());
            failed = true;
        }
    }
    if (failed) return InitResult{Failure("Exception", std::string(kFailedMessage))};
    return InitResult{};
}

}  // namespace tarvo::facade

#include "facade/StartUp.hpp"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "bus/core/domain/UnservedTopic.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

using foundation::Failure;

constexpr std::string_view kTokenNotStored = "No fué posible almacenar el token";

void printBanner() {
    static constexpr char stars[] = "**********************************************";
    for (int i = 0; i < 3; ++i) platform::printLine(stars);
    platform::printLine(
        "******************SDKTARVOAPI-V.24_07_2020(09:31) 1.0.44 QA****************************");
    for (int i = 0; i < 3; ++i) platform::printLine(stars);
}

// This thread's mark: a number drawn once per thread, never drawn again in the process.
std::uint64_t threadMark() {
    static std::atomic<std::uint64_t> drawn{0};
    thread_local const std::uint64_t mark = drawn.fetch_add(1) + 1;
    return mark;
}

// `failure` with `cause` under it, its log lines showing what they showed of it before.
Failure withCause(const Failure& failure, const Failure& cause) {
    if (failure.message() && failure.shownMessage())
        return Failure(failure.typeName(), *failure.message(), cause, *failure.shownMessage());
    return Failure(failure.typeName(), failure.message(), cause);
}

}  // namespace

bool passesStepGuard(const Failure& failure) {
    return bus::isUnservedTopic(failure) || failure.message() == kTokenNotStored;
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
    {
        std::lock_guard lock(mutex_);
        startedOn_ = threadMark();
    }
    initialized_.store(true);
    InitResult outcome = runSteps(steps);
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    return outcome;
}

bool StartUp::startedOnThisThread() const {
    std::lock_guard lock(mutex_);
    return startedOn_ == threadMark();
}

InitResult StartUp::runSteps(const std::vector<Step>& steps) {
    // The first failure a guard took is the root cause the outcome carries: the failures of the
    // later steps (a token that cannot be kept, a step stopped early) follow from it.
    std::optional<Failure> first;
    for (const Step& step : steps) {
        try {
            step();
        } catch (...) {
            const Failure failure = Failure::fromCurrentException();
            if (passesStepGuard(failure)) {
                if (!first) return InitResult{failure};
                return InitResult{withCause(failure, *first)};
            }
            platform::printError("{}", foundation::text::messageOf(failure));
            if (!first) first = failure;
        }
    }
    if (first) {
        return InitResult{
            Failure("Exception", std::string(kFailedMessage), first, std::string(kFailedMessage))};
    }
    return InitResult{};
}

}  // namespace tarvo::facade

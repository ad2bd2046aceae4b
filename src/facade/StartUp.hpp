#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "facade/StartSettings.hpp"

namespace tarvo::facade {

// The library's start-up as a sequence of guarded steps, run once: the mark that it has begun,
// the banner, one guard per step, and the first run's outcome for every later call.
//
// A step's guard takes what the step throws, prints its message as one error line ("null"
// without one) and lets the next step run; after the last step, any such failure makes the
// outcome "Ocurrio un error al inicializar Librerias". Two failures pass the guard and stop
// the start-up at once, answered as they are: the bus refusing a publish on a topic nobody
// serves, and the identity side's "No fué posible almacenar el token" (its store's topic is
// not served because the catalogue step failed). Either outcome's failure has the first
// failure a guard took as its cause.
class StartUp {
  public:
    using Step = std::function<void()>;

    static constexpr const char* kFailedMessage = "Ocurrio un error al inicializar Librerias";
    static constexpr const char* kAlreadyStarted =
        "******************SDKTARVOAPI ya Iniciado****************************";

    // The process's start-up, the one SDKTarvoApi::initSDK runs.
    static StartUp& process();

    StartUp() = default;
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // True from the moment the first run has marked the start-up.
    bool initialized() const { return initialized_.load(); }
    // Whether the calling thread is the one the first run marked the start-up on: the thread
    // whose bus carries the library's topics.
    bool startedOnThisThread() const;

    // The first call runs `prepare` (before the banner, so its settings reach the banner), the
    // banner, the mark, then the steps in order. A later call prints kAlreadyStarted and
    // answers the first call's outcome. Not to be entered twice at once.
    InitResult run(const std::function<void()>& prepare, const std::vector<Step>& steps);

  private:
    InitResult runSteps(const std::vector<Step>& steps);

    std::atomic<bool> initialized_{false};
    mutable std::mutex mutex_;
    // The starting thread's mark (see StartUp.cpp): a thread's id is handed to a later thread
    // once it has ended, its mark never is. 0 until the first run.
    std::uint64_t startedOn_ = 0;
    InitResult outcome_;
};

// Whether a failure passes a step's guard (see StartUp).
bool passesStepGuard(const foundation::Failure& failure);

}  // namespace tarvo::facade

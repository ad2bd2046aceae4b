#include "facade/SDKTarvoApi.hpp"

#include "facade/StartSteps.hpp"
#include "facade/StartUp.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::facade {

SDKTarvoApi& SDKTarvoApi::shared() {
    static SDKTarvoApi api;
    return api;
}

InitResult SDKTarvoApi::initSDK(appmanagement::DBHelper& dbHelper, const StartSettings& settings) {
    try {
        const StartSettings shared = withOneHttpClient(settings);
        return StartUp::process().run([&] { applyStartSettings(shared); },
                                      libraryStartSteps(dbHelper, shared));
    } catch (...) {
        // Nothing outside the guarded steps should throw; should it, the host still gets an
        // answer rather than an exception.
        return InitResult{foundation::Failure::fromCurrentException()};
    }
}

ValidateInitialized& ValidateInitialized::shared() {
    static ValidateInitialized flag;
    return flag;
}

bool ValidateInitialized::initialized() const { return StartUp::process().initialized(); }

}  // namespace tarvo::facade

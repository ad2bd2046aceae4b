/*
 * Holds the process-wide login environment in an atomic slot, which install replaces and the
 * readers load as their own shared pointer, so a later install cannot free what they already hold.
 */
#include "login/periphery/service/LoginModule.hpp"

#include <atomic>

#include "foundation/Failure.hpp"
#include "platform/SettingWarnings.hpp"

namespace tarvo::login {

namespace {

// Installed on the main thread; read by whichever thread builds a service.
std::atomic<std::shared_ptr<const LoginEnvironment>>& slot() {
    static std::atomic<std::shared_ptr<const LoginEnvironment>> installed;
    return installed;
}

}  // namespace

void LoginModule::install(std::shared_ptr<const LoginEnvironment> environment) {
    // Null is accepted and empties the slot, after which environment() throws. The settings are
    // read first because the move below leaves this pointer empty.
    if (environment) {
        platform::warnAboutEmptySettings(environment->config, "the login module",
                                         {platform::Setting::ApiGatewayKey});
    }
    slot().store(std::move(environment));
}

std::shared_ptr<const LoginEnvironment> LoginModule::environment() {
    auto environment = slot().load();
    if (!environment) {
        throw foundation::Failure("IllegalStateException", "The login module has not been started");
    }
    return environment;
}

std::shared_ptr<const platform::Clock> LoginModule::clock() {
    auto environment = slot().load();
    // With no environment installed, or one without a clock, callers share a single system clock
    // instead of getting a failure.
    if (environment && environment->clock) return environment->clock;
    static const auto system = std::make_shared<const platform::SystemClock>();
    return system;
}

}  // namespace tarvo::login

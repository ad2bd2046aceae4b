#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/login/periphery/service/LoginEnvironment.hpp"

namespace tarvo::login {

// The login module's process-wide values. The host's start-up installs the environment once,
// on the main thread, before the first login request; the services built per request read it.
class SDKT_EXPORT LoginModule {
  public:
    // Replaces the environment (tests install one each).
    static void install(std::shared_ptr<const LoginEnvironment> environment);
    // The installed environment. Throws a Failure when none has been installed.
    static std::shared_ptr<const LoginEnvironment> environment();
    // The environment's clock, or the system clock.
    static std::shared_ptr<const platform::Clock> clock();
};

}  // namespace tarvo::login

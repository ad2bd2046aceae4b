#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include "sdktarvo/Export.hpp"

namespace tarvo::login {

// Serves the 20 identity topics on the bus. Every request gets a fresh LoginService and exactly
// one answer under its id; the handlers never complete the request, which is its publisher's
// business. The login module's environment must be installed first (LoginModule::install).
class SDKT_EXPORT LoginFactory {
  public:
    static LoginFactory& shared();

    // Registers the topics on the calling thread's bus, printing one acknowledgement line for
    // each, then primes the secure state store. Throws "No fué posible almacenar el token" when
    // the store's topic is not served; the topics stay registered. Topics are registered once
    // per bus: a later call on the same thread only primes the store again while the bus still
    // serves them, so a second start-up never runs one request twice (one sign-up, one PIN).
    void initLoginServiceFactory();

  private:
    LoginFactory() = default;
};

}  // namespace tarvo::login

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/corefunctionality/configuration/CoreFunctionalityEnvironment.hpp"

namespace tarvo::corefunctionality {

// Serves the core-function topics "generarQR", "externalValidation", "recharge" and
// "checkBalance" on the bus. Every request gets a fresh CoreFunctionalityService and exactly one
// answer under its id; the handlers never complete the request, which is its publisher's
// business.
class SDKT_EXPORT CoreFunctionalityFactory {
  public:
    static CoreFunctionalityFactory& shared();

    // Registers the four topics on the calling thread's bus and prints one acknowledgement line
    // for each. Once per bus: a later call on the same thread changes nothing while the bus
    // still serves them, so a second start-up never runs one request twice (two recharges for
    // one payment).
    void initCoreFunctionalityServiceFactory(
        std::shared_ptr<const CoreFunctionalityEnvironment> environment);

  private:
    CoreFunctionalityFactory() = default;
};

}  // namespace tarvo::corefunctionality

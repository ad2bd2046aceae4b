#pragma once

#include <memory>
#include <optional>
#include <string>

#include "corefunctionality/configuration/CoreFunctionalityEnvironment.hpp"
#include "corefunctionality/core/userstory/CoreFunctionalityUserStory.hpp"

namespace tarvo::corefunctionality {

// The per-request face of the core functions: builds a fresh set of gateway clients and the use
// case over them, turns a topic's parameter text into the use case's argument and its result
// into text.
class CoreFunctionalityService {
  public:
    explicit CoreFunctionalityService(const CoreFunctionalityEnvironment& environment);

    const std::shared_ptr<CoreFunctionalityUserStory>& coreFunctionalityUserStory() const {
        return coreFunctionalityUserStory_;
    }

    // The parameters go to the QR client unread.
    foundation::rx::Single<std::optional<std::string>> generarQR(const std::string& parameters);
    // The parameters are read leniently (extra keys ignored); a text that cannot be read throws.
    foundation::rx::Single<std::string> externalValidation(const std::string& parameters);
    // The parameters are the recharge body, neither parsed nor checked.
    foundation::rx::Single<std::string> recharge(const std::string& parameters);
    // The parameters are read leniently (extra keys ignored); a text that cannot be read throws.
    foundation::rx::Single<std::string> checkBalance(const std::string& parameters);

  private:
    std::shared_ptr<CoreFunctionalityUserStory> coreFunctionalityUserStory_;
};

}  // namespace tarvo::corefunctionality

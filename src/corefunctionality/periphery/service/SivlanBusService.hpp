#pragma once

#include <string>

#include "corefunctionality/core/boundary/enter/BusService.hpp"

namespace tarvo::corefunctionality {

// Asks the identity side for the signed-in user's access token over the bus topic "getToken"
// of the calling thread. Nothing is cached: every call asks again. Never fails: when no token
// can be had it yields "".
class SivlanBusService final : public BusService {
  public:
    foundation::rx::Single<std::string> getToken() override;
};

}  // namespace tarvo::corefunctionality

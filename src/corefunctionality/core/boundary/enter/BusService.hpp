#pragma once

#include <string>

#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// Where the core functions get the signed-in user's access token.
class BusService {
  public:
    virtual ~BusService() = default;

    // Yields the access token, or "" when none can be had; never fails.
    virtual foundation::rx::Single<std::string> getToken() = 0;
};

}  // namespace tarvo::corefunctionality

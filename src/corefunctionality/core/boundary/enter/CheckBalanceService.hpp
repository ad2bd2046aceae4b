#pragma once

#include <string>

#include "corefunctionality/core/domain/CheckBalanceRequest.hpp"
#include "corefunctionality/core/domain/CheckBalanceResponse.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// The balance service.
class CheckBalanceService {
  public:
    virtual ~CheckBalanceService() = default;

    // Asks the balance of one contract with the user's access token as received (also when
    // empty). Main thread only. The stream yields exactly one record and never fails.
    virtual foundation::rx::Single<CheckBalanceResponse> checkBalance(
        const CheckBalanceRequest& request, const std::string& token) = 0;
};

}  // namespace tarvo::corefunctionality

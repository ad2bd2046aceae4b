#pragma once

#include <string>

#include "corefunctionality/core/domain/RechargeRequest.hpp"
#include "corefunctionality/core/domain/RechargeResponse.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// The recharge gateway.
class RechargeService {
  public:
    virtual ~RechargeService() = default;

    // Sends the recharge with the user's access token as received (also when empty). Main
    // thread only. The stream yields exactly one record and never fails.
    virtual foundation::rx::Single<RechargeResponse> recharge(const RechargeRequest& request,
                                                              const std::string& token) = 0;
};

}  // namespace tarvo::corefunctionality

#pragma once

#include <memory>
#include <string>

#include "corefunctionality/core/boundary/enter/CheckBalanceService.hpp"
#include "corefunctionality/periphery/service/GatewayExchange.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::corefunctionality {

// The balance client: one GET per contract with the token as a bearer credential. Answers the
// service's body (also of a rejected answer) or a fixed error text; its stream never fails. A
// request without service or contract is answered at once, without contacting the service.
class SivlanCheckBalanceService final : public CheckBalanceService {
  public:
    SivlanCheckBalanceService(std::shared_ptr<platform::HttpClient> client,
                              std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
                              const platform::SdkConfig& config);

    foundation::rx::Single<CheckBalanceResponse> checkBalance(const CheckBalanceRequest& request,
                                                              const std::string& token) override;

    const std::string& baseUrl() const { return baseUrl_; }

  private:
    GatewayExchange gateway_;
    std::string baseUrl_;
};

}  // namespace tarvo::corefunctionality

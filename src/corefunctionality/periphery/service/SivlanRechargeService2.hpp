#pragma once

#include <memory>
#include <string>

#include "corefunctionality/core/boundary/enter/RechargeService.hpp"
#include "corefunctionality/periphery/service/GatewayExchange.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::corefunctionality {

// The recharge client: posts the payment record unchanged to the recharge gateway with the
// bare access token in "Authorization". Answers the gateway's body or a fixed error text; its
// stream never fails. Neither the payment record nor the token reaches the log.
class SivlanRechargeService2 final : public RechargeService {
  public:
    SivlanRechargeService2(std::shared_ptr<platform::HttpClient> client,
                           std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
                           const platform::SdkConfig& config);

    foundation::rx::Single<RechargeResponse> recharge(const RechargeRequest& request,
                                                      const std::string& token) override;

    const std::string& baseUrl() const { return baseUrl_; }

  private:
    GatewayExchange gateway_;
    std::string baseUrl_;
};

}  // namespace tarvo::corefunctionality

#pragma once

#include <memory>
#include <string>

#include "corefunctionality/core/boundary/enter/ValidateService.hpp"
#include "corefunctionality/periphery/service/GatewayExchange.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::corefunctionality {

// The external validation client: posts the document unchanged to the validator gateway,
// naming the validator configuration in "Config-Id". Answers the gateway's body or a fixed
// error text; its stream never fails.
class SivlanValidateService final : public ValidateService {
  public:
    SivlanValidateService(std::shared_ptr<platform::HttpClient> client,
                          std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
                          const platform::SdkConfig& config);

    foundation::rx::Single<ExternalValidationResponse> externalValidation(
        const ExternalValidationRequest& request) override;

    const std::string& baseUrl() const { return baseUrl_; }

  private:
    GatewayExchange gateway_;
    std::string baseUrl_;
};

}  // namespace tarvo::corefunctionality

#pragma once

#include <memory>
#include <string>

#include "corefunctionality/core/boundary/enter/ApiClientService.hpp"
#include "corefunctionality/periphery/service/GatewayExchange.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::corefunctionality {

// The QR generation client: posts the normalised QR request to the payment gateway with the
// gateway key. Unlike the other gateway clients it turns no failure into an answer text: every
// failure fails its stream, after the line "Estoy en catch de getQR:" and the failure.
class SivlanApiClientService final : public ApiClientService {
  public:
    SivlanApiClientService(std::shared_ptr<platform::HttpClient> client,
                           std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
                           const platform::SdkConfig& config);

    foundation::rx::Single<QRResponse> getQR(const std::string& parameters) override;

  private:
    GatewayExchange gateway_;
    std::string url_;
};

}  // namespace tarvo::corefunctionality

#pragma once

#include <optional>
#include <string>

#include "corefunctionality/core/domain/CheckBalanceRequest.hpp"
#include "corefunctionality/core/domain/CheckBalanceResponse.hpp"
#include "corefunctionality/core/domain/ExternalValidationRequest.hpp"
#include "corefunctionality/core/domain/ExternalValidationResponse.hpp"
#include "corefunctionality/core/domain/RechargeRequest.hpp"
#include "corefunctionality/core/domain/RechargeResponse.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// The four core functions. Each is called on the main thread and observed at once.
class CoreFunctionalityUserStoryService {
  public:
    virtual ~CoreFunctionalityUserStoryService() = default;

    // The QR code's payload (absent when the gateway produced none); fails when the gateway
    // refuses or cannot be asked. Throws, before anything is sent, for parameters that are not
    // a QR request.
    virtual foundation::rx::Single<std::optional<std::string>> generarQR(
        const std::string& parameters) = 0;
    virtual foundation::rx::Single<ExternalValidationResponse> externalValidation(
        const ExternalValidationRequest& request) = 0;
    // Asks for the token first, then the gateway.
    virtual foundation::rx::Single<RechargeResponse> recharge(const RechargeRequest& request) = 0;
    // Asks for the token first, then the balance service.
    virtual foundation::rx::Single<CheckBalanceResponse> checkBalance(
        const CheckBalanceRequest& request) = 0;
};

}  // namespace tarvo::corefunctionality

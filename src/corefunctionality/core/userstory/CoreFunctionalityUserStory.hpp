#pragma once

#include <memory>
#include <optional>
#include <string>

#include "corefunctionality/core/boundary/enter/ApiClientService.hpp"
#include "corefunctionality/core/boundary/enter/BusService.hpp"
#include "corefunctionality/core/boundary/enter/CheckBalanceService.hpp"
#include "corefunctionality/core/boundary/enter/RechargeService.hpp"
#include "corefunctionality/core/boundary/enter/ValidateService.hpp"
#include "corefunctionality/core/boundary/exit/CoreFunctionalityUserStoryService.hpp"

namespace tarvo::corefunctionality {

// The four core functions as short chains over their ports: at most one token lookup, then
// one gateway client. Built for one bus request; keeps and caches nothing. The chains hold the
// ports they still need, so the object itself may go before its answers come.
class CoreFunctionalityUserStory final : public CoreFunctionalityUserStoryService {
  public:
    CoreFunctionalityUserStory(std::shared_ptr<ApiClientService> apiClientService,
                               std::shared_ptr<ValidateService> validateService,
                               std::shared_ptr<RechargeService> rechargeService,
                               std::shared_ptr<BusService> busService,
                               std::shared_ptr<CheckBalanceService> checkBalanceService);

    foundation::rx::Single<std::optional<std::string>> generarQR(
        const std::string& parameters) override;
    foundation::rx::Single<ExternalValidationResponse> externalValidation(
        const ExternalValidationRequest& request) override;
    foundation::rx::Single<RechargeResponse> recharge(const RechargeRequest& request) override;
    foundation::rx::Single<CheckBalanceResponse> checkBalance(
        const CheckBalanceRequest& request) override;

  private:
    std::shared_ptr<ApiClientService> apiClientService_;
    std::shared_ptr<ValidateService> validateService_;
    std::shared_ptr<RechargeService> rechargeService_;
    std::shared_ptr<BusService> busService_;
    std::shared_ptr<CheckBalanceService> checkBalanceService_;
};

}  // namespace tarvo::corefunctionality

/*
 * Runs the four core functions over the injected ports. Validation goes straight to its gateway,
 * recharge and balance first fetch a token and then call theirs, and the QR function turns the
 * gateway's record into a payload or a failure. Nothing is kept between calls.
 */
#include "corefunctionality/core/userstory/CoreFunctionalityUserStory.hpp"

#include <utility>

namespace tarvo::corefunctionality {

using foundation::Failure;
using foundation::rx::Single;

CoreFunctionalityUserStory::CoreFunctionalityUserStory(
    std::shared_ptr<ApiClientService> apiClientService,
    std::shared_ptr<ValidateService> validateService,
    std::shared_ptr<RechargeService> rechargeService, std::shared_ptr<BusService> busService,
    std::shared_ptr<CheckBalanceService> checkBalanceService)
    : apiClientService_(std::move(apiClientService)),
      validateService_(std::move(validateService)),
      rechargeService_(std::move(rechargeService)),
      busService_(std::move(busService)),
      checkBalanceService_(std::move(checkBalanceService)) {}

Single<std::optional<std::string>> CoreFunctionalityUserStory::generarQR(
    const std::string& parameters) {
    // A stream of its own, settled by hand below, since a delivered answer can still become a
    // failure. If getQR throws, the exception leaves this method and no stream is returned.
    auto [payload, emitter] = Single<std::optional<std::string>>::pending();
    apiClientService_->getQR(parameters)
        .subscribe(
            [emitter](const QRResponse& answer) {
                if (answer.success) {
                    // The payload may be absent even on success and is passed on that way.
                    emitter.onSuccess(answer.payload);
                    return;
                }
                // The test runs while the client delivers the answer: the refusal settles this
                // stream and is thrown back, so the client reports it on its failure line too.
                const Failure refused("No fue posible obtener el QR");
                emitter.onError(refused);
                throw refused;
            },
            [emitter](const Failure& failure) { emitter.onError(failure); });
    return payload;
}

Single<ExternalValidationResponse> CoreFunctionalityUserStory::externalValidation(
    const ExternalValidationRequest& request) {
    return validateService_->externalValidation(request);
}

Single<RechargeResponse> CoreFunctionalityUserStory::recharge(const RechargeRequest& request) {
    // The lambda holds its own port pointer and a copy of the request, because the token may come
    // after this object and the caller's request are gone. An empty token is still sent on.
    return busService_->getToken().flatMap(
        [recharge = rechargeService_, request](const std::string& token) {
            return recharge->recharge(request, token);
        });
}

Single<CheckBalanceResponse> CoreFunctionalityUserStory::checkBalance(
    const CheckBalanceRequest& request) {
    // Built like recharge: the balance service is called only once the token has been yielded,
    // with the copied request.
    return busService_->getToken().flatMap(
        [balance = checkBalanceService_, request](const std::string& token) {
            return balance->checkBalance(request, token);
        });
}

}  // namespace tarvo::corefunctionality

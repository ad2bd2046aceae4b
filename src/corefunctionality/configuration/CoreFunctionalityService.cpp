/*
 * Connects a topic's parameter text to the use cases and their answers back to text. The
 * constructor builds the gateway clients and the user story over them; each method then prepares
 * its argument, calls the user story and, except for generarQR, takes the response text out of the
 * record that comes back. Reading happens before the use case is called, so unreadable parameters
 * throw to the caller directly and do not travel through the stream.
 */
#include "corefunctionality/configuration/CoreFunctionalityService.hpp"

#include "corefunctionality/model/CheckBalanceRequestChild.hpp"
#include "corefunctionality/model/ExternalValidationRequestChild.hpp"
#include "corefunctionality/model/RechargeRequestChild.hpp"
#include "corefunctionality/periphery/service/SivlanApiClientService.hpp"
#include "corefunctionality/periphery/service/SivlanBusService.hpp"
#include "corefunctionality/periphery/service/SivlanCheckBalanceService.hpp"
#include "corefunctionality/periphery/service/SivlanRechargeService2.hpp"
#include "corefunctionality/periphery/service/SivlanValidateService.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::corefunctionality {

using foundation::record::Mode;
using foundation::rx::Single;

namespace {

// The four gateway clients take the same three constructor arguments, so one template makes them
// all. Client must accept the HTTP client, the dispatcher and the config in that order.
template <class Client>
std::shared_ptr<Client> gatewayClient(const CoreFunctionalityEnvironment& environment) {
    return std::make_shared<Client>(environment.httpClient, environment.applicationDispatcher,
                                    environment.config);
}

}  // namespace

CoreFunctionalityService::CoreFunctionalityService(
    const CoreFunctionalityEnvironment& environment) {
    auto apiClient = gatewayClient<SivlanApiClientService>(environment);
    auto validate = gatewayClient<SivlanValidateService>(environment);
    auto recharge = gatewayClient<SivlanRechargeService2>(environment);
    // The token source is the only port built without the environment.
    auto bus = std::make_shared<SivlanBusService>();
    auto checkBalance = gatewayClient<SivlanCheckBalanceService>(environment);
    // The user story becomes a shared owner of the five ports, and its chains can keep them alive
    // after this service is gone.
    coreFunctionalityUserStory_ = std::make_shared<CoreFunctionalityUserStory>(
        std::move(apiClient), std::move(validate), std::move(recharge), std::move(bus),
        std::move(checkBalance));
}

Single<std::optional<std::string>> CoreFunctionalityService::generarQR(
    const std::string& parameters) {
    // Passed on as it is, because the result is already an optional text and an absent payload
    // must stay absent.
    return coreFunctionalityUserStory_->generarQR(parameters);
}

Single<std::string> CoreFunctionalityService::externalValidation(const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    // A key that is missing or extra is a matter for the reader; a throw here means that no
    // validation request has been sent.
    const auto request =
        foundation::record::read<ExternalValidationRequestChild>(parameters, Mode::Lenient);
    return coreFunctionalityUserStory_->externalValidation(request).map(
        [](const ExternalValidationResponse& answer) { return answer.response; });
}

Single<std::string> CoreFunctionalityService::recharge(const std::string& parameters) {
    // The parameters are the payment record: not even its keys reach the line.
    platform::printLine("data:{}", parameters);
    // The record is built straight from the text, unlike the two neighbours that read theirs, so
    // malformed text is not noticed at this point.
    const RechargeRequestChild request(parameters);
    return coreFunctionalityUserStory_->recharge(request).map(
        [](const RechargeResponse& answer) { return answer.response; });
}

Single<std::string> CoreFunctionalityService::checkBalance(const std::string& parameters) {
    platform::printLine("data:{}", platform::json(parameters));
    // Read before the user story asks for a token, so unreadable parameters cost no token lookup.
    const auto request =
        foundation::record::read<CheckBalanceRequestChild>(parameters, Mode::Lenient);
    return coreFunctionalityUserStory_->checkBalance(request).map(
        [](const CheckBalanceResponse& answer) { return answer.response; });
}

}  // namespace tarvo::corefunctionality

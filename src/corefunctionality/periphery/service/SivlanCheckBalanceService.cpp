/*
 * Fetches the balance of one contract and delivers the text that comes back, whatever its status.
 * checkBalance() answers incomplete requests itself; otherwise it builds the URL during the call
 * and captures it with the token by value, because the GET is assembled later, in a main-queue
 * task. The outcome handlers come from answerAsText().
 */
#include "corefunctionality/periphery/service/SivlanCheckBalanceService.hpp"

#include <optional>
#include <utility>

namespace tarvo::corefunctionality {

namespace {

constexpr char kCheckBalanceEmptyFields[] =
    R"({"responseCode":-1,"responseMessage":"No esta permitido que los campos vengan nulos o vacios","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})";
constexpr char kCheckBalanceUnexpected[] =
    R"({"responseCode":-1,"responseMessage":"Ocurrio un error inesperado","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})";

// Empty counts as missing: an empty service id with contract 123 would otherwise give the path
// "/serviceId//contract/123".
bool filled(const std::optional<std::string>& value) {
    return value && !value->empty();
}

}  // namespace

SivlanCheckBalanceService::SivlanCheckBalanceService(
    std::shared_ptr<platform::HttpClient> client,
    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
    const platform::SdkConfig& config)
    : gateway_(std::move(client), std::move(dispatcher), config.apiGatewayKey),
      baseUrl_(config.balanceService.url("")) {}

foundation::rx::Single<CheckBalanceResponse> SivlanCheckBalanceService::checkBalance(
    const CheckBalanceRequest& request, const std::string& token) {
    // Must come before the dereferences below. This path returns without reaching send(), so its
    // main-thread check does not apply here.
    if (!filled(request.serviceId) || !filled(request.contractNumber)) {
        return foundation::rx::Single<CheckBalanceResponse>::just(
            CheckBalanceResponseChild(kCheckBalanceEmptyFields));
    }
    // The values are the user's: each stays one path segment.
    std::string url = baseUrl_ + "/balances/v1/serviceId/" +
                      platform::pathSegment(*request.serviceId) + "/contract/" +
                      platform::pathSegment(*request.contractNumber);
    // Passing nullopt as the rejected text makes a rejected answer deliver its own body;
    // kCheckBalanceUnexpected covers the remaining failures.
    return gateway_.send<CheckBalanceResponse>(
        [url = std::move(url), token] {
            return GatewayRequest{"GET", url, {{"Authorization", "Bearer " + token}}, std::nullopt};
        },
        answerAsText<CheckBalanceResponse>("{}", std::nullopt, kCheckBalanceUnexpected));
}

}  // namespace tarvo::corefunctionality

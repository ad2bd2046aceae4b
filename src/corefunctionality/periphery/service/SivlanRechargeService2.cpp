/*
 * Posts a recharge record through the shared exchange and maps the outcome to text: an accepted
 * body as it stands, a rejected answer to the remote-error text, other failures to the
 * unexpected-error text.
 */
#include "corefunctionality/periphery/service/SivlanRechargeService2.hpp"

#include <utility>

namespace tarvo::corefunctionality {

namespace {

constexpr char kRechargeRemoteError[] =
    R"({"status": "ERROR","data":{"descriptionCode": "Error al comunicar con el servidor remoto"}})";
constexpr char kRechargeUnexpected[] =
    R"({"status": "ERROR","data":{"descriptionCode": "Ocurrio un error inesperado"}})";

}  // namespace

SivlanRechargeService2::SivlanRechargeService2(
    std::shared_ptr<platform::HttpClient> client,
    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
    const platform::SdkConfig& config)
    : gateway_(std::move(client), std::move(dispatcher), config.apiGatewayKey),
      baseUrl_(config.rechargeGateway.url("/microapps/pase")) {}

foundation::rx::Single<RechargeResponse> SivlanRechargeService2::recharge(
    const RechargeRequest& request, const std::string& token) {
    // The record and token are copied because the lambda runs after recharge() has returned, when
    // the caller's references may no longer be valid.
    return gateway_.send<RechargeResponse>(
        [url = baseUrl_ + "/recharge", json = request.json, token] {
            // Thrown inside the task, so the caller sees no exception: the failure is logged and
            // kRechargeUnexpected is the answer.
            if (!json) throw foundation::Failure("MissingPayment", "The recharge body is absent");
            return GatewayRequest{"POST", url, {{"Authorization", token}}, *json};
        },
        answerAsText<RechargeResponse>("Estoy en catch de recharge:{}", kRechargeRemoteError,
                                       kRechargeUnexpected));
}

}  // namespace tarvo::corefunctionality

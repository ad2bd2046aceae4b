/*
 * Normalises a QR request, posts it through the shared exchange and parses the JSON answer into a
 * record. getQR() reads the caller's text before anything is queued, so a throw from that read
 * leaves the call directly instead of failing the stream. Later throws, from either answer
 * handler, go to the failed handler, which logs and rethrows them; settle() then ends the stream
 * with onError.
 */
#include "corefunctionality/periphery/service/SivlanApiClientService.hpp"

#include <utility>

#include "corefunctionality/model/QRRequestChild.hpp"
#include "foundation/MadeFailure.hpp"
#include "foundation/record/Record.hpp"
#include "platform/BackendRefusal.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::corefunctionality {

using foundation::Failure;
using platform::HttpResponse;

SivlanApiClientService::SivlanApiClientService(
    std::shared_ptr<platform::HttpClient> client,
    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
    const platform::SdkConfig& config)
    : gateway_(std::move(client), std::move(dispatcher), config.apiGatewayKey),
      url_(config.paymentGateway.url("/qr")) {}

foundation::rx::Single<QRResponse> SivlanApiClientService::getQR(const std::string& parameters) {
    // The gateway always receives the normalised form, never the caller's own text.
    const auto request =
        foundation::record::read<QRRequestChild>(parameters, foundation::record::Mode::Strict);
    std::string body = foundation::record::write(request);
    return gateway_.send<QRResponse>(
        [url = url_, body = std::move(body)] {
            // The lambda is not mutable, so its captured strings are const and are copied into the
            // request.
            return GatewayRequest{"POST", url, {}, body};
        },
        GatewayAnswer<QRResponse>{
            .accepted =
                [](const HttpResponse& response) {
                    // Checked before parsing, so that an answer of another type is reported by its
                    // Content-Type and not as a parsing problem.
                    if (!response.hasMediaType("application/json")) {
                        throw foundation::madeFailure(
                            "UnexpectedContentType", "Expected application/json but got {}",
                            response.header("Content-Type").value_or("none"));
                    }
                    return foundation::record::read<QRResponseChild>(
                        GatewayExchange::bodyText(response), foundation::record::Mode::Strict);
                },
            .rejected = [url = url_](const HttpResponse& response) -> QRResponse {
                // The refusal built from the answer stays attached as the cause; the message adds
                // the status and the URL.
                throw foundation::madeFailureCausedBy(
                    "ResponseFailure", platform::backendRefusal(response),
                    "Unexpected status {} for POST {}", response.status, platform::madeUrl(url));
            },
            .failed = [](const Failure& failure) -> QRResponse {
                platform::printError("Estoy en catch de getQR:{}", failure);
                // Rethrowing is what fails the stream: a value returned here would be delivered as
                // a success.
                throw failure;
            },
        });
}

}  // namespace tarvo::corefunctionality

/*
 * Posts a document to the validator with its configuration id as a header, checking both while the
 * request is being built, so that an unusable one ends as the unexpected-error answer and not as
 * an exception for the caller.
 */
#include "corefunctionality/periphery/service/SivlanValidateService.hpp"

#include <utility>

namespace tarvo::corefunctionality {

namespace {

// Delivered for a status of 300 or more; the gateway's own body is handed to the log instead.
constexpr char kValidateRemoteError[] =
    R"({"status": "ERROR","data": [],"message": "Error al comunicar con el servidor remoto"})";
constexpr char kValidateUnexpected[] =
    R"({"status": "ERROR","data": [],"message": "Ocurrio un error inesperado"})";

}  // namespace

SivlanValidateService::SivlanValidateService(
    std::shared_ptr<platform::HttpClient> client,
    std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
    const platform::SdkConfig& config)
    : gateway_(std::move(client), std::move(dispatcher), config.apiGatewayKey),
      baseUrl_(config.paymentGateway.url("/validator")) {}

foundation::rx::Single<ExternalValidationResponse> SivlanValidateService::externalValidation(
    const ExternalValidationRequest& request) {
    return gateway_.send<ExternalValidationResponse>(
        [url = baseUrl_ + "/validate", configId = request.configId, json = request.json] {
            // Only an absent document is refused; an empty one is still posted, as an empty JSON
            // body.
            if (!json) {
                throw foundation::Failure("MissingDocument", "The document to validate is absent");
            }
            // The configuration id comes from a page: it must not add headers of its own.
            std::string id = configId.value_or("null");
            // An id such as "7\r\nX: 1" would end the header line and start another one.
            if (id.find_first_of("\r\n") != std::string::npos) {
                throw foundation::Failure("InvalidHeader", "Config-Id holds a line break");
            }
            // An absent configuration id travels as the text "null", so the header is still
            // present.
            return GatewayRequest{"POST", url, {{"Config-Id", std::move(id)}}, *json};
        },
        answerAsText<ExternalValidationResponse>("Estoy en catch de externalValidation:{}",
                                                 kValidateRemoteError, kValidateUnexpected));
}

}  // namespace tarvo::corefunctionality

#include "platform/BackendRefusal.hpp"

#include <optional>
#include <string>

#include "foundation/MadeFailure.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::platform {

namespace {

namespace record = foundation::record;

// What gateways ({"message"}) and the backends' error records ({"code","error","description"})
// say; read leniently, so every other member is passed over.
struct BackendMessage : record::Value<BackendMessage> {
    std::optional<std::string> message;
    std::optional<std::string> description;

    static constexpr auto fields() {
        return record::fields("BackendMessage", record::optional("message", &BackendMessage::message),
                              record::optional("description", &BackendMessage::description));
    }
};

std::optional<std::string> ownMessage(const HttpResponse& response) {
    try {
        auto said = record::read<BackendMessage>(response.body, record::Mode::Lenient);
        if (said.message && !said.message->empty()) return said.message;
        if (said.description && !said.description->empty()) return said.description;
    } catch (...) {
        // A page, plain text or another JSON value: the status alone.
    }
    return std::nullopt;
}

}  // namespace

foundation::Failure backendRefusal(const HttpResponse& response) {
    // The host reads the backend's words as they came; a log line shows them only when they are
    // a short token ("Forbidden"), and the status always.
    const auto message = ownMessage(response);
    if (!message) return foundation::madeFailure("BadResponse", "HTTP {}", response.status);
    if (response.status == 403 && message == "Forbidden") {
        return foundation::madeFailure(
            "BadResponse", "HTTP {}: {} (the API gateway refused the key, SdkConfig::apiGatewayKey)",
            response.status, foundation::text::token(*message));
    }
    return foundation::madeFailure("BadResponse", "HTTP {}: {}", response.status,
                                   foundation::text::token(*message));
}

foundation::Failure transportFailure(const HttpResult& result) {
    if (result.shownFailure.empty()) return foundation::Failure("TransportFailure", result.failure);
    return foundation::Failure("TransportFailure", result.failure, std::nullopt,
                               result.shownFailure);
}

}  // namespace tarvo::platform

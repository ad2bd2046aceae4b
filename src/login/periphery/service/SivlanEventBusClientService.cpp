/*
 * Keeps the login token in a store reached through two bus topics, one that writes a named state
 * and one that reads it. Saving, removing and initializing share one write routine, which reports
 * through a flag set by the bus callbacks. Reading returns a Single that settles on the first
 * answer carrying a result or an error. The token travels as JSON text with single quotes, which
 * reading turns back.
 */
#include "login/periphery/service/SivlanEventBusClientService.hpp"

#include <algorithm>
#include <memory>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "login/model/LoginResponseMessage.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

using foundation::Failure;

constexpr char kTokenState[] = "tokenActual";
constexpr char kSetTopic[] = "SET_STATE_ENCRYPTED";
constexpr char kGetTopic[] = "GET_STATE_ENCRYPTED";

std::string replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

TokenData storedToken(const bus::ResponseMessage& answer) {
    namespace record = foundation::record;
    const auto message = record::read<LoginResponseMessage>(*answer.result(), record::Mode::Strict);
    // Empty text is the state removeToken writes, so it is reported as a missing token before the
    // record reader sees it.
    if (message.data.empty()) throw Failure("No existe token");
    // Undoes the swap made in saveToken: {'k':'v'} becomes {"k":"v"} again. The two must change
    // together.
    return record::read<TokenDataChild>(replaced(message.data, '\'', '"'), record::Mode::Strict);
}

}  // namespace

foundation::rx::Single<TokenData> SivlanEventBusClientService::getToken() {
    auto request = bus::MadeRequest::make(kTokenState, "",
                                std::string(R"({"idState":")") + kTokenState + R"("})");
    try {
        auto pending = foundation::rx::Single<TokenData>::pending();
        auto single = pending.first;
        auto emitter = pending.second;
        bus::Bus::bus()
            .publishAsync(kGetTopic, request)
            .subscribe([emitter](const bus::ResponseMessage& answer) {
                // Later answers are ignored once the Single has its outcome. An answer with
                // neither result nor error is passed over and leaves it pending.
                if (emitter.isSettled()) return;
                if (!answer.result()) {
                    // A store that could not answer says why; waiting for another answer would
                    // leave the caller without one.
                    if (answer.error()) emitter.onError(*answer.error());
                    return;
                }
                try {
                    emitter.onSuccess(storedToken(answer));
                } catch (...) {
                    // A missing or unreadable token reaches the Single's subscriber this way
                    // instead of being thrown into the bus.
                    emitter.onError(Failure::fromCurrentException());
                }
            });
        return single;
    } catch (const Failure& failure) {
        if (bus::isUnservedTopic(failure, kGetTopic)) throw Failure("No fué posible obtener el token");
        throw;
    }
}

bool SivlanEventBusClientService::saveToken(const TokenData& token) {
    return write(kTokenState, kTokenState, replaced(foundation::record::write(token), '"', '\''),
                 Outcome::Accepted);
}

bool SivlanEventBusClientService::removeToken() {
    return write(kTokenState, kTokenState, "", Outcome::Accepted);
}

bool SivlanEventBusClientService::initializeRepository() {
    // Any answer counts as success here, even a negative one, because the outcome asked for is
    // Answered.
    return write("foo", "foo", "", Outcome::Answered);
}

bool SivlanEventBusClientService::write(const std::string& requestId, const std::string& idState,
                                        const std::string& state, Outcome outcome) {
    const std::string parameters = R"({"idState":)" + foundation::json::jsonString(idState) +
                                   R"(,"state":)" + foundation::json::jsonString(state) + "}";
    auto request = bus::MadeRequest::make(requestId, "", parameters);
    // Shared with the callbacks, so the flag still exists if one of them runs after this method
    // has returned.
    auto done = std::make_shared<bool>(false);
    try {
        bus::Bus::bus()
            .publishAsync(kSetTopic, request)
            .subscribe(
                [request, done, outcome](const bus::ResponseMessage& answer) {
                    *done = outcome == Outcome::Answered || answer.isSuccess();
                    request.complete();
                },
                [request, done](const Failure& failure) {
                    platform::printError("{}", failure);
                    *done = false;
                    request.complete();
                });
    } catch (const Failure& failure) {
        // Completes the request on the throwing path too, as both callbacks do on theirs.
        request.complete();
        if (bus::isUnservedTopic(failure, kSetTopic)) throw Failure("No fué posible almacenar el token");
        throw;
    }
    return *done;
}

}  // namespace tarvo::login

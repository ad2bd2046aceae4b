// The account, password, PIN and profile-metadata operations: one request each on an identity
// topic, with parameters built by hand and every value escaped.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "login/model/ForgotPasswordResponseChild.hpp"
#include "login/model/NIPDataResponseChild.hpp"
#include "login/model/ValidateNIPDataResponseChild.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

namespace record = foundation::record;
// Every account request carries this label.
constexpr char kAccountRequestId[] = "11111";
using Pairs = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// {"key":"value",...} in the order given, without blanks; every value escaped, so an ordinary
// value is written as it stands and a quote or backslash cannot break the object.
std::string parametersOf(Pairs pairs) {
    std::string out = "{";
    for (const auto& [key, value] : pairs) {
        if (out.size() > 1) out += ',';
        out += '"';
        out += key;
        out += "\":";
        foundation::json::appendJsonString(out, value);
    }
    out += '}';
    return out;
}

// The account requests answer yes or no: the service's refusal is false, and only the log says
// why. `accepted` looks at a success's result before it counts (it may throw when the result
// cannot be read, which fails the host's stream).
Single<bool> accountRequest(BusCall call, FailureLine onStreamFailure,
                            std::function<void(const Text& result)> accepted) {
    AnswerHandlers<bool> handlers;
    handlers.next = [topic = call.topic, id = call.id, accepted = std::move(accepted)](
                        const ResponseMessage& answer, const Reply<bool>& reply) {
        platform::printLine("respuesta {}:{}", platform::shown(topic),
                            answerToOwnId(answer, topic, id));
        if (answer.isSuccess()) {
            accepted(answer.result());
            reply.value(true);
        } else {
            platform::printError("{}", *answer.error());
            reply.value(false);
        }
        reply.complete();
    };
    handlers.failureLine = std::move(onStreamFailure);
    return ask(std::move(call), std::move(handlers));
}

void printResult(const Text& result) { platform::printLine("{}", answerValue(result)); }

// The PIN and metadata requests fail the host's stream with the service's refusal. A success
// gives `valueOf(result)`; `answerLine`, when set, prints its line first; `refusalLine` prints
// the refusal.
template <class T>
Single<T> failingRequest(BusCall call, AnswerLine answerLine, FailureLine refusalLine,
                         FailureLine onStreamFailure,
                         std::function<T(const Text& result)> valueOf) {
    AnswerHandlers<T> handlers;
    handlers.next = [answerLine = std::move(answerLine), refusalLine = std::move(refusalLine),
                     valueOf = std::move(valueOf)](const ResponseMessage& answer,
                                                   const Reply<T>& reply) {
        if (answerLine) answerLine(answer);
        if (answer.isSuccess()) {
            reply.value(valueOf(answer.result()));
        } else {
            refusalLine(*answer.error());
            reply.fail(*answer.error());
        }
        reply.complete();
    };
    handlers.failureLine = std::move(onStreamFailure);
    return ask(std::move(call), std::move(handlers));
}

// A success's result read strictly as the record the topic answers.
template <class R>
R resultAs(const Text& result) {
    return record::read<R>(result.value_or(std::string()), record::Mode::Strict);
}

// A PIN request: `name` in its marker line, `label` in its answer and failure lines.
template <class T>
Single<T> pinRequest(const std::string& topic, const std::string& name, const std::string& label,
                     const char* key, const std::string& pin,
                     std::function<T(const Text& result)> valueOf) {
    BusCall call{topic, getUUID(), parametersOf({{key, pin}}), std::nullopt};
    platform::printLine("start operation {}:{}", platform::shown(name), platform::shown(call.id));
    auto answerLine = [id = call.id, label](const ResponseMessage& answer) {
        platform::printLine("{} ZuriRuvuvuziVuvazuza:::{}{}", platform::shown(id),
                            platform::shown(label), answerValue(answer.result()));
    };
    auto refusalLine = [label](const Failure& refusal) {
        platform::printError("Internal Error {}:{}", platform::shown(label), refusal);
    };
    auto streamFailureLine = [label](const Failure& failure) {
        platform::printError("Error {}:{}", platform::shown(label),
                             foundation::text::messageOf(failure));
    };
    return failingRequest<T>(std::move(call), std::move(answerLine), std::move(refusalLine),
                             std::move(streamFailureLine), std::move(valueOf));
}

// How the metadata requests print the service's refusal.
void metadataRefusalLine(const Failure& refusal) {
    platform::printError("Internal Error:{}", refusal);
}

}  // namespace

Single<bool> SDKTarvoApi::forgotPassword(const std::string& userName) {
    return accountRequest(
        {"forgotPassword", kAccountRequestId, parametersOf({{"username", userName}})},
        failureLine("Error:{}"), [](const Text& result) {
            const auto answer = resultAs<login::ForgotPasswordResponseChild>(result);
            platform::printLine("{}", answer.name);
        });
}

Single<bool> SDKTarvoApi::createUser(const std::string& name, const std::string& phoneNumber,
                                     const std::string& emailAddress) {
    return accountRequest(
        {"createUser", kAccountRequestId,
         parametersOf(
             {{"name", name}, {"emailAddress", emailAddress}, {"phoneNumber", phoneNumber}})},
        failureLine("ErrorEnCreateUser:{}"), printResult);
}

Single<bool> SDKTarvoApi::confirmForgotPassword(const std::string& userName,
                                                const std::string& confirmationCode,
                                                const std::string& newPassword) {
    return accountRequest({"confirmForgotPassword", kAccountRequestId,
                           parametersOf({{"username", userName},
                                         {"confirmationCode", confirmationCode},
                                         {"password", newPassword}})},
                          failureLine("ErrorEnConfirmForgotPassword:{}"), printResult);
}

Single<bool> SDKTarvoApi::changePassword(const std::string& previousPassword,
                                         const std::string& newPassword) {
    return accountRequest(
        {"changePassword", kAccountRequestId,
         parametersOf({{"previousPassword", previousPassword}, {"newPassword", newPassword}})},
        failureTextLine("ErrorEnChangePassword:{}"), printResult);
}

Single<bool> SDKTarvoApi::createNip(const std::string& valueNip) {
    return pinRequest<bool>("createNIP", "createNip", "createNIP", "value", valueNip, [](const Text& result) {
        return resultAs<login::NIPDataResponseChild>(result).status == "OK";
    });
}

Single<bool> SDKTarvoApi::validateNip(const std::string& valueNip) {
    return pinRequest<bool>("validateNIP", "validateNip", "validateNip", "nip", valueNip, [](const Text& result) {
        return resultAs<login::ValidateNIPDataResponseChild>(result).isValid;
    });
}

Single<Text> SDKTarvoApi::addMetadataToProfile(const std::string& key, const std::string& value) {
    return failingRequest<Text>(
        {"addMetadataToProfile", "1", parametersOf({{"key", key}, {"value", value}}), std::nullopt},
        nullptr, metadataRefusalLine, failureLine("Error:{}"),
        [](const Text& result) { return result; });
}

Single<Text> SDKTarvoApi::queryMetadataFromProfile(const std::string& key) {
    return failingRequest<Text>(
        {"queryMetadataFromProfile", "1", parametersOf({{"key", key}}), std::nullopt}, nullptr,
        metadataRefusalLine, failureLine("Error:{}"), [](const Text& result) { return result; });
}

}  // namespace tarvo::facade

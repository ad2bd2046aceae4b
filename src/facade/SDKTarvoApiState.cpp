// Micro-app state: small texts the host keeps under ids of its own in the catalogue's plain or
// encrypted store.
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "bus/core/domain/MadeAnswer.hpp"
#include "facade/AnswerLines.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

using appmanagement::RequestBus;
namespace record = foundation::record;

// Every state request carries this label.
constexpr char kStateRequestId[] = "11111";

// "respuesta TOPIC:" and the answer's text form. A kept text stays hidden: the stores hold
// session tokens and payment records. The id shows when it is the one the library asked under.
void printStateAnswer(const std::string& topic, const ResponseMessage& answer) {
    platform::printLine("respuesta {}:{}", platform::shown(topic),
                        answerToOwnId(answer, topic, kStateRequestId));
}

}  // namespace

Single<bool> SDKTarvoApi::setState(const std::string& idState, const std::string& data,
                                   bool encrypt) {
    const std::string topic = encrypt ? "SET_STATE_ENCRYPTED" : "SET_STATE";
    RequestBus parameters;
    parameters.idState = idState;
    parameters.state = data;
    AnswerHandlers<bool> handlers;
    handlers.next = [topic](const ResponseMessage& answer, const Reply<bool>& reply) {
        printStateAnswer(topic, answer);
        if (answer.isSuccess()) {
            platform::printLine("{}", bus::resultOnLine(answer));
            reply.value(true);
        } else {
            platform::printError("{}", *answer.error());
            reply.value(false);
        }
        reply.complete();
    };
    return ask(BusCall{topic, kStateRequestId, record::write(parameters)}, std::move(handlers));
}

Single<std::string> SDKTarvoApi::getState(const std::string& idState, bool encrypt) {
    const std::string topic = encrypt ? "GET_STATE_ENCRYPTED" : "GET_STATE";
    RequestBus parameters;
    parameters.idState = idState;
    AnswerHandlers<std::string> handlers;
    handlers.next = [topic](const ResponseMessage& answer, const Reply<std::string>& reply) {
        printStateAnswer(topic, answer);
        // A store that could not answer fails the host's stream with its reason; an answer
        // that is no state fails it with the reading failure.
        if (!answer.isSuccess()) throw *answer.error();
        auto state = record::read<appmanagement::State>(answer.result().value_or(std::string()),
                                                        record::Mode::Strict);
        reply.value(std::move(state.data));
        reply.complete();
    };
    return ask(BusCall{topic, kStateRequestId, record::write(parameters)}, std::move(handlers));
}

}  // namespace tarvo::facade

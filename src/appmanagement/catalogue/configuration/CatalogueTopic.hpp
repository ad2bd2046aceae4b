#pragma once

#include <functional>
#include <optional>
#include <string>

#include "appmanagement/catalogue/FailureLines.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/rx/Single.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// The common shape of a catalogue topic's handler: the request step (arrival lines, reading
// the request, the facade call) and the answer step (result lines, the written answer), each
// guarded, so that every request gets exactly one answer and no failure leaves the handler.
class CatalogueTopic {
  public:
    // How the topic labels its answers: its name followed by the request's id, or the id alone.
    enum class AnswerId { TopicAndId, Id };

    CatalogueTopic(std::string name, AnswerId form);

    const std::string& name() const { return name_; }
    std::string answerId(const bus::RequestMessage& request) const;
    // The topic's name followed directly by the request's id.
    std::string topicAndId(const bus::RequestMessage& request) const;

    // The words of a line about a topic, with one value: the topic's name.
    using TopicWords = foundation::text::Format<foundation::text::Shown>;

    // "llegando a <topic> dentro de subscribe".
    void printArrival() const;
    // The arrival line, the parameters (or "null") and "ya imprimi parametros".
    void printRequest(const bus::RequestMessage& request) const;
    // The parameters as the catalogue's request record; absent parameters fail without message.
    static RequestBus readRequestBus(const bus::RequestMessage& request);

    // "tengo una respuesta <topic> dentro del Single: " and
    // "<topic> dentro del Single: serializo respuesta ".
    void printResult() const;
    // An answer's line, the answer as its kind shows (json() for what came from the backend,
    // the store or a page), then "ya imprimi retorno".
    template <class Answer>
    static void printAnswer(const Answer& answer) {
        platform::printLine("{}", answer);
        platform::printLine("ya imprimi retorno");
    }
    // The answer of a command: the yes answer (the library's own words) under `id` when the
    // status is true, else an error carrying the result's message (absent stays absent).
    static bus::ResponseMessage commandAnswer(std::string id, const ResponseBoolean& result,
                                              const std::string& yesAnswer);

    // Publishes `request` on `topic` (fire and forget, or keeping answers) and completes it
    // once an answer or a failure comes; the answers are not read.
    static void publishAndComplete(const std::string& topic, const bus::RequestMessage& request,
                                   bool withoutResponse);

    // The line naming where a failure was caught, when it is not the usual one.
    struct FailureLines {
        // Before the operation's stream.
        TopicWords request = "algo fallo en {} dentro del subscribe";
        // While answering; none prints no line.
        std::optional<TopicWords> answer = TopicWords("algo fallo en {} dentro del Single");
    };

    // Runs `requestStep` (lines, reading, facade call) and maps its one result through
    // `answerStep` (called with the result as `const T&`, or as `T&&` when nobody else can read
    // it any more, so a step taking `T` by value may keep its parts without copying them). A
    // failure in either step, or of the operation's stream, is printed and answered as an error
    // under the topic's answer id.
    template <class T, class AnswerStep>
    foundation::rx::Single<bus::ResponseMessage> serve(
        const bus::RequestMessage& request,
        const std::function<foundation::rx::Single<T>()>& requestStep, AnswerStep answerStep,
        FailureLines lines = {}) const {
        using foundation::Failure;
        using foundation::rx::Single;
        const std::string errorId = answerId(request);
        try {
            Single<T> result = requestStep();
            auto failed = [errorId, name = name_,
                           answerLine = lines.answer](const Failure& failure) {
                if (answerLine) platform::printError(*answerLine, foundation::text::shown(name));
                printMessageAndCause(failure);
                return bus::ResponseMessage(errorId, std::nullopt, failure);
            };
            auto answered = [failed, answerStep = std::move(answerStep)](auto&& value) {
                try {
                    return bus::ResponseMessage(answerStep(std::forward<decltype(value)>(value)));
                } catch (...) {
                    return failed(Failure::fromCurrentException());
                }
            };
            if (std::optional<T> value = result.takeIfLastReader()) {
                return Single<bus::ResponseMessage>::just(answered(std::move(*value)));
            }
            auto [answer, emitter] = Single<bus::ResponseMessage>::pending();
            result.subscribe(
                [emitter, answered = std::move(answered)](const T& value) {
                    emitter.onSuccess(answered(value));
                },
                [emitter, failed](const Failure& failure) { emitter.onSuccess(failed(failure)); });
            return answer;
        } catch (...) {
            const Failure failure = Failure::fromCurrentException();
            platform::printError(lines.request, foundation::text::shown(name_));
            printMessageAndCause(failure);
            return Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(errorId, std::nullopt, failure));
        }
    }

  private:
    std::string name_;
    AnswerId form_;
};

}  // namespace tarvo::appmanagement

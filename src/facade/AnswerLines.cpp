#include "facade/AnswerLines.hpp"

#include <optional>

#include "foundation/text/LineText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

void appendShown(foundation::text::LineText& line, const ShownAnswer& shown) {
    const ResponseMessage& answer = shown.answer;
    std::optional<foundation::text::Token> id;
    if (answer.id()) id = platform::token(*answer.id());
    foundation::text::appendLine(line, "ResponseMessage(id={}, result={}, error={})", id,
                                 answerValue(answer.result()), answer.error());
}

FailureLine failureLine(foundation::text::Format<foundation::text::FailureMessage> words) {
    return [words](const Failure& failure) {
        platform::printError(words, foundation::text::messageOf(failure));
    };
}

FailureLine failureTextLine(foundation::text::Format<Failure> words) {
    return [words](const Failure& failure) { platform::printError(words, failure); };
}

}  // namespace tarvo::facade

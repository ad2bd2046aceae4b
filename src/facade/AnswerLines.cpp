/*
 * Formats answers for log lines and builds the callbacks that print failures. answerToOwnId
 * decides whether an answer's id may appear as written, and appendShown acts on that flag when the
 * line is put together.
 */
#include "facade/AnswerLines.hpp"

#include <optional>

#include "bus/core/domain/MadeAnswer.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

void appendShown(foundation::text::LineText& line, const ShownAnswer& shown) {
    const ResponseMessage& answer = shown.answer;
    // The two branches differ only in the id: as written here, as a token below, where an absent
    // id stays an empty optional.
    if (shown.idMade && answer.id()) {
        foundation::text::appendLine(line, "ResponseMessage(id={}, result={}, error={})",
                                     platform::shown(*answer.id()), bus::resultOnLine(answer),
                                     answer.error());
        return;
    }
    std::optional<foundation::text::Token> id;
    if (answer.id()) id = platform::token(*answer.id());
    foundation::text::appendLine(line, "ResponseMessage(id={}, result={}, error={})", id,
                                 bus::resultOnLine(answer), answer.error());
}

ShownAnswer answerToOwnId(const ResponseMessage& answer, std::string_view topic,
                          std::string_view requestId) {
    if (!answer.id()) return {answer};
    const std::string_view id = *answer.id();
    // The size test stops the two parts from overlapping: with topic "ab" and request id "bc",
    // "abc" passes both affix tests but has 3 characters, not 4.
    return {answer, id == requestId || (id.size() == topic.size() + requestId.size() &&
                                        id.starts_with(topic) && id.ends_with(requestId))};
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

#include "facade/AnswerLines.hpp"

#include <utility>

#include "facade/MaskedAnswer.hpp"
#include "platform/LogMask.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

std::string resultText(const Text& result) {
    return result ? platform::LogMask::maskedBody(*result) : std::string("null");
}

std::string answerText(const ResponseMessage& answer) {
    return maskedAnswerText(answer, platform::LogMask::maskedBody);
}

FailureLine failureLine(std::string prefix, FailureShown shown) {
    return [prefix = std::move(prefix), shown](const Failure& failure) {
        platform::printTextError(prefix + platform::LogMask::masked(shown == FailureShown::Message
                                                                    ? failure.messageOrNull()
                                                                    : failure.text()));
    };
}

}  // namespace tarvo::facade

#pragma once

// How the facade's operations show answers and failures in their log lines. Results are
// backend and service text, so a line shows them through the log mask: known secrets (codes,
// PINs, passwords, tokens, identity numbers) masked, text that is not JSON only by its length.

#include <functional>
#include <string>

#include "facade/RequestPattern.hpp"

namespace tarvo::facade {

// An answer's result as a line shows it; "null" when absent.
std::string resultText(const Text& result);
// An answer's text form, "ResponseMessage(id=..., result=..., error=...)", its result shown
// as resultText does.
std::string answerText(const ResponseMessage& answer);

// Prints the line of an operation's failure.
using FailureLine = std::function<void(const Failure&)>;
// How a failure line shows the failure: its message ("null" when it has none) or its text
// form ("Type: message").
enum class FailureShown { Message, TextForm };
// An error line: `prefix` followed by the failure.
FailureLine failureLine(std::string prefix, FailureShown shown = FailureShown::Message);

// For operations that give the host no result: the failure of their stream (a publish the bus
// refused, an answer stream that failed, an answer that could not be handled) becomes a log
// line instead, since nobody else would hear of it.
template <class T>
void logFailure(const Single<T>& operation, FailureLine line) {
    operation.subscribe(nullptr, [line = std::move(line)](const Failure& failure) {
        try {
            line(failure);
        } catch (...) {
        }
    });
}

}  // namespace tarvo::facade

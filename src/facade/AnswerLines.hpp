#pragma once

// How the facade's operations show answers and failures in their log lines. Answers are
// backend, page and service text: a result shows as outside JSON (its keys, its values hidden
// but for short tokens under readable keys; a result that is no JSON hidden whole), an error
// as a failure (its type, and its message when the library made it).

#include <functional>
#include <string>
#include <string_view>

#include "facade/RequestPattern.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::facade {

// An answer in a line: its text form, "ResponseMessage(id=..., result=..., error=...)", with
// its id as a token (as written when `idMade`), its result as written when the library wrote it
// (bus::MadeAnswer), else as outside JSON, and its error as a failure.
struct ShownAnswer {
    const ResponseMessage& answer;
    bool idMade = false;
};

// An answer to a request the facade published on `topic` under an id it chose (`requestId`):
// its id shows when it is that id, alone or after the topic's name, as the library's handlers
// label their answers; any other id is the answering side's.
ShownAnswer answerToOwnId(const ResponseMessage& answer, std::string_view topic,
                          std::string_view requestId);
void appendShown(foundation::text::LineText& line, const ShownAnswer& shown);

// Prints the line of an operation's failure.
using FailureLine = std::function<void(const Failure&)>;
// An error line of `words` with the failure's message ("null" when it has none).
FailureLine failureLine(foundation::text::Format<foundation::text::FailureMessage> words);
// An error line of `words` with the failure's text form ("Type: message").
FailureLine failureTextLine(foundation::text::Format<Failure> words);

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

#pragma once

#include <optional>
#include <string>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/Failure.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// Turns the outcome of a core function into the bus answer of its request: a value becomes a
// result, a failure an error, both under the request's id.
class GenerateObserver {
  public:
    using AnswerEmitter = foundation::rx::Single<bus::ResponseMessage>::Emitter;

    GenerateObserver(std::optional<std::string> transactionID, AnswerEmitter singleEmitter)
        : transactionID_(std::move(transactionID)), singleEmitter_(std::move(singleEmitter)) {}

    const std::optional<std::string>& transactionID() const { return transactionID_; }
    const AnswerEmitter& singleEmitter() const { return singleEmitter_; }

    // Answers the value's text ("null" when absent). A failure while handing it over goes back
    // to whoever delivered the value.
    void onNext(const std::optional<std::string>& value) const;
    // Answers the failure; never throws.
    void onError(const foundation::Failure& failure) const;
    void onComplete() const {}

  private:
    std::optional<std::string> transactionID_;
    AnswerEmitter singleEmitter_;
};

}  // namespace tarvo::corefunctionality

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::login {

// Turns the outcome of a login use case into the one answer of a bus request: a result text or
// a failure becomes a ResponseMessage with the request's id, handed to the answer stream's
// emitter. A failure thus reaches the bus as an answer whose error is set, never as a failed
// answer stream. A plain object: equal only to itself.
//
//   return rx::Single<bus::ResponseMessage>::create([&](auto emitter) {
//       GenerateObserver(request.id(), emitter).observe(story.login(...));
//   });
class GenerateObserver : public foundation::record::Identity<GenerateObserver> {
  public:
    static constexpr std::string_view kQualifiedName =
        "com.orvalis.microapps.login.model.GenerateObserver";

    using Emitter = foundation::rx::SingleEmitter<bus::ResponseMessage>;

    GenerateObserver(std::optional<std::string> transactionID, Emitter singleEmitter)
        : transactionID_(std::move(transactionID)), singleEmitter_(std::move(singleEmitter)) {}

    const std::optional<std::string>& transactionID() const { return transactionID_; }
    const Emitter& singleEmitter() const { return singleEmitter_; }

    // Answers with the value's text form ("null" for an absent value). A failure of the
    // emission itself (an answer observer that throws) goes to the caller.
    template <class T>
    void onNext(const T& value) const {
        emitResult(foundation::record::text(value));
    }
    // Answers with the failure, its message unchanged. Raises nothing: an answer stream that
    // has already settled takes no second answer, and a failure of the emission is printed
    // and dropped.
    void onError(const foundation::Failure& failure) const;
    // Nothing to do: the answer stream settled when the value was handed over.
    void onComplete() const {}

    // Subscribes this observer to a use case's outcome.
    template <class T>
    void observe(const foundation::rx::Single<T>& outcome) const {
        outcome.subscribe(
            [self = *this](const T& value) {
                self.onNext(value);
                self.onComplete();
            },
            [self = *this](const foundation::Failure& failure) { self.onError(failure); });
    }

  private:
    void emitResult(std::string result) const;

    std::optional<std::string> transactionID_;
    Emitter singleEmitter_;
};

}  // namespace tarvo::login

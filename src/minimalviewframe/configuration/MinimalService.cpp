/*
 * Publishes one bus request per operation and turns the bus's stream of answers into a stream that
 * settles once. Each operation picks a topic, an id and, where it takes one, a parameter text;
 * firstAnswer builds the request, publishes it and then subscribes the callbacks that settle the
 * returned Single. The state of a call lives in those callbacks, so calls waiting at the same time
 * share nothing here.
 */
#include "minimalviewframe/configuration/MinimalService.hpp"

#include <optional>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "bus/core/domain/RequestFinisher.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using Answer = MinimalService::Answer;

// Publishes and keeps the first answer; `completeOnAnswer` also finishes the request then, for
// hosts that leave their request open.
Answer firstAnswer(const std::string& topic, const char* id,
                   std::optional<std::string> parameters, bool completeOnAnswer = false) {
    // The nullopt stands for no headers. The parameters were taken by value, so moving them into
    // the request leaves the caller's text untouched.
    const auto request = bus::MadeRequest::make(id, std::nullopt, std::move(parameters));
    // The subscription below follows the publish, so an answer given during it arrives only
    // because the stream still holds it for a later subscriber.
    const auto answers = bus::Bus::bus().publishAsync(topic, request);
    auto [first, emitter] = Answer::pending();
    // Without a request the finisher has nothing to complete, which lets the answer callback call
    // finish() for both kinds of topic without a branch.
    const bus::RequestFinisher finisher =
        completeOnAnswer ? bus::RequestFinisher(request) : bus::RequestFinisher();
    // Both callbacks hold their own copy of the emitter, since an answer may arrive long after
    // this function has returned.
    answers.subscribe(
        [emitter, finisher](const ResponseMessage& answer) {
            // Finishing comes first, so the request is already completed when the caller's own
            // continuation runs.
            finisher.finish();
            emitter.onSuccess(answer);
        },
        [emitter](const foundation::Failure& failure) { emitter.onError(failure); });
    return first;
}

}  // namespace

Answer MinimalService::login(const std::string& p) const { return firstAnswer("login", "1", p); }
// nullopt sends a request without parameters, which differs from an operation given an empty
// string: that one still carries a parameter text.
Answer MinimalService::getUserInfo() const { return firstAnswer("getUserInfo", "2", std::nullopt); }
Answer MinimalService::createUser(const std::string& p) const {
    platform::printLine("dataEnCreateuser:{}", platform::json(p));
    return firstAnswer("createUser", "7", p);
}
Answer MinimalService::changePassword(const std::string& p) const {
    return firstAnswer("changePassword", "4", p);
}
Answer MinimalService::forgotPassword(const std::string& p) const {
    return firstAnswer("forgotPassword", "5", p);
}
Answer MinimalService::confirmForgotPassword(const std::string& p) const {
    return firstAnswer("confirmForgotPassword", "6", p);
}
Answer MinimalService::createProfile(const std::string& p) const {
    return firstAnswer("createProfile", "8", p);
}
Answer MinimalService::payment(const std::string& p) const { return firstAnswer("payment", "8", p); }
Answer MinimalService::addMetadata(const std::string& p) const {
    // Handlers are found by the topic, not by the method name, and the two differ here.
    return firstAnswer("addMetadataToProfile", "8", p);
}
Answer MinimalService::queryMetadata(const std::string& p) const {
    return firstAnswer("queryMetadataFromProfile", "8", p);
}
Answer MinimalService::paymentService(const std::string& p) const {
    return firstAnswer("PAYMENT_SERVICE", "8", p, true);
}
Answer MinimalService::getProfile() const { return firstAnswer("getProfile", "2", std::nullopt); }
Answer MinimalService::sendVerificationCode(const std::string& p) const {
    return firstAnswer("sendVerificationCode", "8", p);
}
Answer MinimalService::getUserInfoComplete() const {
    return firstAnswer("getUserInfoComplete", "10", std::nullopt);
}
Answer MinimalService::externalValidation(const std::string& p) const {
    return firstAnswer("externalValidation", "11", p);
}
Answer MinimalService::executeViewFunctionality(const std::string& p) const {
    return firstAnswer("EXECUTE_Minimal_View", "11", p);
}
Answer MinimalService::generateOTPT(const std::string& p) const {
    return firstAnswer("generateOTPT", "13", p);
}
Answer MinimalService::validateOTPT(const std::string& p) const {
    return firstAnswer("validateOTPT", "14", p);
}
Answer MinimalService::addFavorites(const std::string& p) const {
    return firstAnswer("ADD_FAVORITES", "15", p);
}
Answer MinimalService::removeFavorites(const std::string& p) const {
    return firstAnswer("REMOVE_FAVORITES", "16", p);
}
Answer MinimalService::getFavorites(const std::string& p) const {
    return firstAnswer("GET_FAVORITES", "17", p);
}
Answer MinimalService::addRecent(const std::string& p) const {
    return firstAnswer("ADD_RECENT", "18", p);
}
Answer MinimalService::removeRecent(const std::string& p) const {
    return firstAnswer("REMOVE_RECENT", "19", p);
}
Answer MinimalService::getRecent(const std::string& p) const {
    return firstAnswer("GET_RECENT", "20", p);
}

}  // namespace tarvo::minimalviewframe

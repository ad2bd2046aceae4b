#pragma once

#include <string>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::minimalviewframe {

// The minimal bridge's outgoing bus client: one operation per topic the bridge reaches. Each
// publishes one request with the operation's fixed id (ids are labels, shared and repeated;
// answers travel on each request's own stream), no headers and the given parameters unchanged,
// and answers the first answer given for it: also one given while publishing, never a later
// one. A topic nobody serves throws the bus's failure before anything is returned. No time
// limit: a handler that never answers leaves the stream unsettled. Main thread only.
class MinimalService {
public:
    using Answer = foundation::rx::Single<bus::ResponseMessage>;

    Answer login(const std::string& parameters) const;
    Answer getUserInfo() const;
    Answer createUser(const std::string& parameters) const;
    Answer changePassword(const std::string& parameters) const;
    Answer forgotPassword(const std::string& parameters) const;
    Answer confirmForgotPassword(const std::string& parameters) const;
    Answer createProfile(const std::string& parameters) const;
    Answer payment(const std::string& parameters) const;
    Answer addMetadata(const std::string& parameters) const;
    Answer queryMetadata(const std::string& parameters) const;
    // Served by the host, which need not complete its request: the bridge completes it on its
    // first answer, and keeps that answer for the caller even when given during the publish.
    Answer paymentService(const std::string& parameters) const;
    Answer getProfile() const;
    Answer sendVerificationCode(const std::string& parameters) const;
    Answer getUserInfoComplete() const;
    Answer externalValidation(const std::string& parameters) const;
    Answer executeViewFunctionality(const std::string& parameters) const;
    Answer generateOTPT(const std::string& parameters) const;
    Answer validateOTPT(const std::string& parameters) const;
    Answer addFavorites(const std::string& parameters) const;
    Answer removeFavorites(const std::string& parameters) const;
    Answer getFavorites(const std::string& parameters) const;
    Answer addRecent(const std::string& parameters) const;
    Answer removeRecent(const std::string& parameters) const;
    Answer getRecent(const std::string& parameters) const;
};

}  // namespace tarvo::minimalviewframe

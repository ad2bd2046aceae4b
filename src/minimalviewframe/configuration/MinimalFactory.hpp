#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "minimalviewframe/configuration/MinimalService.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"
#include "minimalviewframe/model/ios/IOSCreateProfile.hpp"

namespace tarvo::minimalviewframe {

// Turns the bridge's bus-bound operations into bus requests: fills the operation's request
// record from the page's values (fields it is not given stay null and are written as null),
// writes it with the JSON writer and publishes it through MinimalService, whose answer it hands
// back unchanged. Stateless; main thread only, like the bus.
class MinimalFactory {
public:
    using Answer = MinimalService::Answer;
    using Text = std::optional<std::string>;

    static Answer login(std::string username, std::string password);
    static Answer getUserInfo();
    static Answer createUser(std::string phoneNumber, std::string password);
    static Answer createUserConfirmation(std::string username, std::string confirmationCode);
    static Answer changePassword(std::string previousPassword, std::string newPassword);
    static Answer forgotPassword(std::string username, Text question, Text answer);
    static Answer confirmForgotPassword(std::string username, std::string password,
                                        std::string confirmationCode);
    // Throws a failure without message, publishing nothing, when the birth date is not a whole
    // number.
    static Answer createProfile(IOSCreateProfile page);
    static Answer payment(std::string transactionId, std::string amount, Text reference,
                          Text refNumber, Text paymentConcept, std::string merchantId);
    static Answer addMetadata(std::string key, std::string value);
    static Answer queryMetadata(Text key);
    // The page's argument text is published as it is; the operation id stays with the page.
    static Answer paymentService(const std::string& args, const std::string& operationId);
    static Answer getProfile();
    static Answer sendVerificationCode(std::string username);
    static Answer getUserInfoComplete();
    static Answer externalValidation(Text configId, Text json);
    static Answer executeViewFunctionality(const std::string& args);
    static Answer generateOTPT(std::string mdn);
    static Answer addFavorites(std::string userId, std::string idApp, std::string data,
                               std::string id);
    static Answer removeFavorites(std::string userId, std::string idApp, std::string id);
    static Answer getFavorites(std::string userId, std::string idApp, std::int32_t limit);
    static Answer addRecent(std::string userId, std::string idApp, std::string data,
                            std::string id);
    static Answer removeRecent(std::string userId, std::string idApp, std::string id);
    static Answer getRecent(std::string userId, std::string idApp, std::int32_t limit);

    // The createProfile request for the page's values, in key order: the birth date made a
    // number, no device and no backend id. Throws as createProfile does.
    static CreateProfileRequest profileRequest(IOSCreateProfile page);

    // A fresh request id: a uniformly random signed 64-bit number in decimal.
    static std::string getUUID();
};

}  // namespace tarvo::minimalviewframe

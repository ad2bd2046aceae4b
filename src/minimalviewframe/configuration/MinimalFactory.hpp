#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "minimalviewframe/configuration/MinimalService.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"
#include "minimalviewframe/model/TransferAccountInfo.hpp"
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
    // Publishes the one-time password check and answers its first answer, but only after
    // reading the transfer-account text stored at sign-up under "<userName>_TransferAccountInfo"
    // and, when the check succeeded, handing it to the host on "REGISTERED_AND_VERIFIED" and
    // hearing the host's first answer. Whether the hand-over went through shows only in the
    // line "Verificando:" and never changes the answer: a stored text of fewer than four
    // parts, a state read that fails and a topic nobody serves each make it false. A host that
    // never answers leaves the answer waiting. Throws when nobody serves "validateOTPT".
    static Answer validateOTPT(std::string mdn, std::string otp, std::string userName);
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

    // The information in a stored transfer-account text "<flag> <countryCode> <mnd> <flag>":
    // parts split at every single space, empty ones kept, those after the fourth ignored; a
    // flag is true when it reads "true" in any case. None for fewer than four parts.
    static std::optional<TransferAccountInfo> transferAccountInfo(std::string_view stored);

    // A fresh request id: a uniformly random signed 64-bit number in decimal.
    static std::string getUUID();
};

}  // namespace tarvo::minimalviewframe

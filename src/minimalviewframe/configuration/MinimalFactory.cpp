/*
 * Turns the arguments of each page operation into a request record, writes it as text and gives it
 * to a newly made MinimalService, whose Answer goes back to the caller. Operations without
 * arguments call the service directly, and two pass the page's raw text through unchanged.
 * validateOTPT goes further: after the verification answer it reads a stored text, splits it into
 * transfer-account information and publishes that on a topic of its own, then yields the original
 * answer whatever became of the hand-over. The only state kept between calls is the random source
 * in getUUID.
 */
#include "minimalviewframe/configuration/MinimalFactory.hpp"

#include <cctype>
#include <random>
#include <utility>
#include <vector>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/NumberText.hpp"
#include "foundation/record/Record.hpp"
#include "bus/core/domain/RequestFinisher.hpp"
#include "minimalviewframe/model/AddFavoritesRequest.hpp"
#include "minimalviewframe/model/AddMetadataRequest.hpp"
#include "minimalviewframe/model/AddRecentRequest.hpp"
#include "minimalviewframe/model/ChangePasswordRequest.hpp"
#include "minimalviewframe/model/ConfirmForgotPasswordRequest.hpp"
#include "minimalviewframe/model/CreateUserRequest.hpp"
#include "minimalviewframe/model/ExternalValidationRequest.hpp"
#include "minimalviewframe/model/ForgotPasswordRequest.hpp"
#include "minimalviewframe/model/GenerateOTPTRequest.hpp"
#include "minimalviewframe/model/GetFavoritesRequest.hpp"
#include "minimalviewframe/model/GetRecentRequest.hpp"
#include "minimalviewframe/model/LoginRequest.hpp"
#include "minimalviewframe/model/MetadataQueryRequest.hpp"
#include "minimalviewframe/model/PaymentRequest.hpp"
#include "minimalviewframe/model/RemoveFavoritesRequest.hpp"
#include "minimalviewframe/model/RemoveRecentRequest.hpp"
#include "minimalviewframe/model/SendVerificationCodeRequest.hpp"
#include "minimalviewframe/model/ValidateOTPTRequest.hpp"
#include "minimalviewframe/util/LocalStorageService.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using Answer = MinimalFactory::Answer;
using foundation::record::write;

using Outcome = foundation::rx::Single<bool>;

// The log texts below spell this topic out again, so a rename has to touch them too.
constexpr const char* kHandOverTopic = "REGISTERED_AND_VERIFIED";

// Accepts "true" in any mix of upper and lower case and nothing else: "TRUE" passes, while "1",
// "yes" and "true " are false. Comparing the lengths first also keeps the index inside kTrue.
bool isTrue(std::string_view part) {
    constexpr std::string_view kTrue = "true";
    if (part.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        // The cast is needed because std::tolower is undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        if (std::tolower(static_cast<unsigned char>(part[i])) != kTrue[i]) return false;
    }
    return true;
}

// Shared by the ways the hand-over can fail: a negative answer, a failed publication and an
// exception while publishing.
void notHandedOver(const foundation::Failure& reason) {
    platform::printError("{}", platform::messageOf(reason));
    platform::printLine("No se logró enviar a REGISTERED_AND_VERIFIED");
}

// Hands the stored transfer-account information to the host and yields whether the host
// acknowledged it; the request is completed on the host's first answer.
Outcome handOver(const std::string& stored) {
    // Empty when the stored text has fewer than four parts. The result is then an immediate false
    // and nothing is published.
    const auto info = MinimalFactory::transferAccountInfo(stored);
    if (!info) {
        platform::printError(
            "El texto de la cuenta de transferencia no tiene cuatro partes; no se enviará nada a "
            "REGISTERED_AND_VERIFIED");
        return Outcome::just(false);
    }
    // Each hand-over gets a new id, so it is a request separate from the verification that led to
    // it.
    const auto request =
        bus::MadeRequest::make(MinimalFactory::getUUID(), std::string(), write(*info));
    // `outcome` goes back to the caller now, while the emitter is copied into the callbacks and
    // settles it later.
    auto [outcome, emitter] = Outcome::pending();
    const bus::RequestFinisher finisher(request);
    try {
        bus::Bus::bus().publishAsync(kHandOverTopic, request).subscribe(
            [emitter, finisher](const bus::ResponseMessage& answer) {
                // Only the first answer counts. Any later one on this subscription finds the
                // emitter settled and is dropped, so the request isn't finished or reported twice.
                if (emitter.isSettled()) return;
                if (answer.isSuccess()) {
                    platform::printLine("Se envió correctamente a REGISTERED_AND_VERIFIED");
                } else {
                    // Dereferences the error, so it relies on an unsuccessful answer carrying one.
                    notHandedOver(*answer.error());
                }
                // The request is finished before the outcome is settled, so whatever waits on the
                // outcome continues with this request already closed.
                finisher.finish();
                // A refusal is yielded as the value false, not as a failure. This is why
                // validateOTPT can subscribe to the outcome with a single callback.
                emitter.onSuccess(answer.isSuccess());
            },
            [emitter, finisher](const foundation::Failure& failure) {
                notHandedOver(failure);
                finisher.finish();
                emitter.onSuccess(false);
            });
    } catch (...) {
        // Catches what publishing or subscribing throws directly, so that this too ends as false
        // and doesn't escape into the verification chain.
        notHandedOver(foundation::Failure::fromCurrentException());
        emitter.onSuccess(false);
    }
    return outcome;
}

}  // namespace

Answer MinimalFactory::login(std::string username, std::string password) {
    // Kept in a local because the same text is both printed and sent.
    const auto json = write(LoginRequest(std::move(username), std::move(password), nullptr));
    platform::printLine("reques:{}", platform::json(json));
    return MinimalService().login(json);
}

Answer MinimalFactory::getUserInfo() { return MinimalService().getUserInfo(); }

Answer MinimalFactory::createUser(std::string phoneNumber, std::string password) {
    // createUser and createUserConfirmation share this record and the same service call. What
    // differs is which fields are set: phone number and password here, user name and confirmation
    // code there.
    CreateUserRequest request;
    request.phoneNumber = std::move(phoneNumber);
    request.password = std::move(password);
    return MinimalService().createUser(write(request));
}

Answer MinimalFactory::createUserConfirmation(std::string username, std::string confirmationCode) {
    CreateUserRequest request;
    request.username = std::move(username);
    request.confirmationCode = std::move(confirmationCode);
    return MinimalService().createUser(write(request));
}

Answer MinimalFactory::changePassword(std::string previousPassword, std::string newPassword) {
    return MinimalService().changePassword(
        write(ChangePasswordRequest(std::move(previousPassword), std::move(newPassword), nullptr)));
}

Answer MinimalFactory::forgotPassword(std::string username, Text question, Text answer) {
    return MinimalService().forgotPassword(write(
        ForgotPasswordRequest(std::move(username), std::move(question), std::move(answer))));
}

Answer MinimalFactory::confirmForgotPassword(std::string username, std::string password,
                                             std::string confirmationCode) {
    return MinimalService().confirmForgotPassword(write(ConfirmForgotPasswordRequest(
        std::move(username), std::move(password), std::move(confirmationCode))));
}

// Builds the service's record from the page's. Apart from the birth date the fields are carried
// over one by one, so a new page field is not sent until a line for it is added here.
CreateProfileRequest MinimalFactory::profileRequest(IOSCreateProfile page) {
    CreateProfileRequest r;
    if (page.birthDate) {
        // The page sends the date as text and the service record holds a 64-bit number:
        // "631152000" becomes 631152000, while "abc" yields no number and ends in the throw below.
        // A page record without a birth date skips this and leaves the field at its default.
        r.birthDate = foundation::json::parseInt64(*page.birthDate);
        // A failure without message, as a failed number conversion reaches the page.
        if (!r.birthDate) throw foundation::Failure(std::nullopt);
    }
    r.username = std::move(page.username);
    r.mothersName = std::move(page.mothersName);
    r.name = std::move(page.name);
    r.secondName = std::move(page.secondName);
    r.fathersName = std::move(page.fathersName);
    r.genderKey = std::move(page.genderKey);
    r.gendervalue = std::move(page.gendervalue);
    r.rfc = std::move(page.rfc);
    r.curp = std::move(page.curp);
    r.ine = std::move(page.ine);
    r.street = std::move(page.street);
    r.externalNumber = std::move(page.externalNumber);
    r.internalNumber = std::move(page.internalNumber);
    r.neighborhoodId = std::move(page.neighborhoodId);
    r.neighborhood = std::move(page.neighborhood);
    r.cityId = std::move(page.cityId);
    r.city = std::move(page.city);
    r.postalCode = std::move(page.postalCode);
    r.stateId = std::move(page.stateId);
    r.state = std::move(page.state);
    r.country = std::move(page.country);
    r.birthPlaceId = std::move(page.birthPlaceId);
    r.birthPlace = std::move(page.birthPlace);
    r.terms = page.terms;
    r.email = std::move(page.email);
    r.msisdn = std::move(page.msisdn);
    r.alias = std::move(page.alias);
    r.profileImage = std::move(page.profileImage);
    r.question = std::move(page.question);
    r.answer = std::move(page.answer);
    return r;
}

Answer MinimalFactory::createProfile(IOSCreateProfile page) {
    // profileRequest runs before the service call, so a bad birth date throws straight out of this
    // method, not through the returned Answer, and nothing has been sent by then.
    return MinimalService().createProfile(write(profileRequest(std::move(page))));
}

Answer MinimalFactory::payment(std::string transactionId, std::string amount, Text reference,
                               Text refNumber, Text paymentConcept, std::string merchantId) {
    // The argument order must follow PaymentRequest's constructor; neighbouring values of the same
    // type could be swapped without an error.
    return MinimalService().payment(
        write(PaymentRequest(std::move(transactionId), std::move(amount), std::move(reference),
                             std::move(refNumber), std::move(paymentConcept), std::move(merchantId))));
}

Answer MinimalFactory::addMetadata(std::string key, std::string value) {
    return MinimalService().addMetadata(write(AddMetadataRequest(std::move(key), std::move(value))));
}

Answer MinimalFactory::queryMetadata(Text key) {
    return MinimalService().queryMetadata(write(MetadataQueryRequest(std::move(key))));
}

// The second parameter is unnamed because it isn't used; callers still pass the operationId. The
// arguments go to the service without being wrapped in a record.
Answer MinimalFactory::paymentService(const std::string& args, const std::string&) {
    return MinimalService().paymentService(args);
}

Answer MinimalFactory::getProfile() { return MinimalService().getProfile(); }

Answer MinimalFactory::sendVerificationCode(std::string username) {
    const auto json = write(SendVerificationCodeRequest(std::move(username)));
    platform::printLine("request:{}", platform::json(json));
    return MinimalService().sendVerificationCode(json);
}

Answer MinimalFactory::getUserInfoComplete() { return MinimalService().getUserInfoComplete(); }

Answer MinimalFactory::externalValidation(Text configId, Text json) {
    const auto text = write(ExternalValidationRequest(std::move(configId), std::move(json)));
    platform::printLine("request:{}", platform::json(text));
    return MinimalService().externalValidation(text);
}

Answer MinimalFactory::executeViewFunctionality(const std::string& args) {
    return MinimalService().executeViewFunctionality(args);
}

Answer MinimalFactory::generateOTPT(std::string mdn) {
    return MinimalService().generateOTPT(write(GenerateOTPTRequest(std::move(mdn))));
}

Answer MinimalFactory::validateOTPT(std::string mdn, std::string otp, std::string userName) {
    // `userName` is copied into the request while the other two are moved, because it is needed
    // again below for the storage key.
    const auto verification = MinimalService().validateOTPT(
        write(ValidateOTPTRequest(std::move(mdn), std::move(otp), userName)));
    // Runs once the verification has answered, when this method may long have returned; hence the
    // user name is captured by value.
    return verification.flatMap([userName](const bus::ResponseMessage& answer) {
        auto [kept, emitter] = Answer::pending();
        // Settles the result with the verification's own answer. The flag is only printed, so a
        // hand-over that failed or was skipped doesn't change what the page is told.
        const auto finish = [emitter, answer](bool handedOver) {
            platform::printLine("Verificando:{}", handedOver);
            emitter.onSuccess(answer);
        };
        // The key is the user name plus a fixed suffix: "ana" gives "ana_TransferAccountInfo".
        // Whatever stores the text has to use exactly the same form.
        const std::string stateId = userName + "_TransferAccountInfo";
        LocalStorageService().getState(stateId).subscribe(
            [finish, answer, userName](const std::string& stored) {
                // The user name is a phone number or an e-mail address, the stored text an
                // account: both hidden.
                platform::printLine("{}_TransferAccountInfo:{}", userName, stored);
                // The stored text is read in either case, but a failed verification stops here and
                // nothing is published.
                if (!answer.isSuccess()) {
                    platform::printLine(
                        "Hubo un error al validar el otp y no se enviará nada a "
                        "REGISTERED_AND_VERIFIED");
                    finish(false);
                    return;
                }
                // The kept answer waits for the hand-over, so the page hears of a successful
                // verification only after the host has answered or the publication has failed.
                handOver(stored).subscribe(finish);
            },
            [finish](const foundation::Failure& failure) {
                // Being unable to read the stored text is no failure of the verification, so it is
                // printed and the original answer is still yielded.
                platform::printError("{}", failure);
                finish(false);
            });
        return kept;
    });
}

// Splits on single spaces and uses the first four parts: flag, text, text, flag. "true 0123 Ana
// FALSE" gives true, "0123", "Ana", false. Adjacent spaces produce an empty part, which counts
// towards the four, and parts beyond the fourth are ignored. An empty text yields one empty part
// and so no result.
std::optional<TransferAccountInfo> MinimalFactory::transferAccountInfo(std::string_view stored) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto space = stored.find(' ', start);
        // For the last part `space` is npos; the difference is then still larger than what
        // remains, and substr cuts it off at the end of the text.
        parts.push_back(stored.substr(start, space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    if (parts.size() < 4) return std::nullopt;
    // The parts are views into `stored`, so the two texts are copied for the result to outlive it.
    // A flag that isn't "true" counts as false and isn't reported as an error.
    return TransferAccountInfo(isTrue(parts[0]), std::string(parts[1]), std::string(parts[2]),
                               isTrue(parts[3]));
}

Answer MinimalFactory::addFavorites(std::string userId, std::string idApp, std::string data,
                                    std::string id) {
    return MinimalService().addFavorites(write(
        AddFavoritesRequest(std::move(userId), std::move(idApp), std::move(data), std::move(id))));
}

Answer MinimalFactory::removeFavorites(std::string userId, std::string idApp, std::string id) {
    return MinimalService().removeFavorites(
        write(RemoveFavoritesRequest(std::move(userId), std::move(idApp), std::move(id))));
}

// `limit` is written into the request as given; any bounds are left to the receiver.
Answer MinimalFactory::getFavorites(std::string userId, std::string idApp, std::int32_t limit) {
    return MinimalService().getFavorites(
        write(GetFavoritesRequest(std::move(userId), std::move(idApp), limit)));
}

Answer MinimalFactory::addRecent(std::string userId, std::string idApp, std::string data,
                                 std::string id) {
    return MinimalService().addRecent(write(
        AddRecentRequest(std::move(userId), std::move(idApp), std::move(data), std::move(id))));
}

Answer MinimalFactory::removeRecent(std::string userId, std::string idApp, std::string id) {
    return MinimalService().removeRecent(
        write(RemoveRecentRequest(std::move(userId), std::move(idApp), std::move(id))));
}

Answer MinimalFactory::getRecent(std::string userId, std::string idApp, std::int32_t limit) {
    return MinimalService().getRecent(
        write(GetRecentRequest(std::move(userId), std::move(idApp), limit)));
}

// Despite its name this returns a random 64-bit number in decimal, not a UUID in the usual form
// with hyphens. Uniqueness rests on chance alone.
std::string MinimalFactory::getUUID() {
    // One generator per thread, seeded on that thread's first call, so concurrent callers need no
    // lock.
    static thread_local std::mt19937_64 source{std::random_device{}()};
    // The cast makes values from 2^63 upwards negative, so the text can begin with a minus sign:
    // the largest draw, 2^64 - 1, becomes "-1".
    return std::to_string(static_cast<std::int64_t>(source()));
}

}  // namespace tarvo::minimalviewframe

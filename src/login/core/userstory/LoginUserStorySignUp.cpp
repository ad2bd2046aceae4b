/*
 * Signs a person up, registers devices and handles one-time codes. createUser registers the
 * person, has a code sent, records the transfer account and leaves the phone number and password
 * in storage. validateOTPT later checks the code, confirms the user and reads that entry back to
 * sign the person in. The two calls meet only through the "_PASSWORD" entry, so its key and format
 * must match in both.
 */
#include <vector>

#include "foundation/record/Record.hpp"
#include "foundation/text/Utf16.hpp"
#include "login/core/userstory/BoolText.hpp"
#include "login/core/userstory/LoginUserStory.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

using foundation::Failure;
using platform::printLine;

namespace {

// Fallback for a refused code request whose answer carries no message of its own.
constexpr char kInternalError[] = "Ocurrió un error interno";
constexpr char kHasTransferAccount[] = "Ya cuenta con transfer-quenvar";
// Used when the kept sign-in entry is malformed, and also handed to keepToken; by then the code
// has already been validated.
constexpr char kNoAutomaticSignIn[] =
    "Se realizó la verificación pero no se logró hacer la autenticación automatica";
// Messages of requests that cannot go on without a phone number or a user name.
constexpr char kPhoneNumberMissing[] = "El numero telefonico es requerido";
// The number in this text must follow kNationalLength.
constexpr char kPhoneNumberTooShort[] = "El numero telefonico debe tener al menos 10 caracteres";
constexpr char kUsernameEmpty[] = "El username no puede ir vacío";
// The national part of a phone number; whatever precedes it is the country code.
constexpr std::size_t kNationalLength = 10;

// Decides whether a sign-up may go on after the host's answer to the code request.
void judgeCodeAnswer(const GenerateOTPTResponse& answer) {
    // A plain object's text form: its class name and identity number, both the library's.
    printLine("CODIGOS:{}", foundation::record::textForm(answer));
    printLine("CODIGOS:{}", answer.isMercova);
    printLine("CODIGOS:{}", answer.ivrPhoneNumber);
    printLine("CODIGOS:{}", platform::token(answer.responseCode));
    printLine("CODIGOS:{}", answer.responseMessage);
    const std::string& code = answer.responseCode;
    // Three codes let the sign-up go on, but "0" does so only with isMercova set. So "0" with a
    // false flag throws, while "100" with a false flag passes. Returning means accepted; each
    // refusal is a thrown Failure.
    if (code == "0" || code == "100" || code == "101") {
        if (code == "0" && !answer.isMercova) {
            printLine(kHasTransferAccount);
            throw Failure(kHasTransferAccount);
        }
        return;
    }
    // For any other code the host's own message is preferred to the general one.
    if (answer.responseMessage) throw Failure(*answer.responseMessage);
    printLine("El responseMessage viene nulo");
    throw Failure(kInternalError);
}

// "true <country code> <national number> <whether the code answer was 0>", the national number
// being the last ten characters.
std::string transferAccountText(const std::string& phoneNumber,
                                const GenerateOTPTResponse& answer) {
    // Lengths are counted in UTF-16 units, not UTF-8 bytes, so a character that takes several
    // bytes does not shift the split.
    const std::u16string phone = foundation::text::toUtf16(phoneNumber);
    // Without this check the unsigned subtraction below would wrap around for a short number.
    if (phone.size() < kNationalLength) throw Failure(kPhoneNumberTooShort);
    const std::size_t split = phone.size() - kNationalLength;
    // "+525512345678" has 13 units, so the split is at 3 and the text starts "true +52 5512345678
    // ". A bare ten-digit number has an empty country code, which leaves two spaces in a row after
    // "true".
    return "true " + foundation::text::toUtf8(phone.substr(0, split)) + " " +
           foundation::text::toUtf8(phone.substr(split)) + " " +
           boolText(answer.responseCode == "0");
}

// Keeps empty parts: an empty text gives one empty part, and two adjacent spaces give an empty
// part between them. Callers can therefore rely on the count being the number of spaces plus one.
std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t space = text.find(' ', from);
        // When no space is left the length is huge, and substr cuts it to the end of the text.
        parts.push_back(text.substr(from, space - from));
        if (space == std::string::npos) return parts;
        // After a trailing space this equals the text's size, which substr still accepts, giving a
        // last empty part.
        from = space + 1;
    }
}

}  // namespace

LoginUserStory::Single<CreateUserResponse> LoginUserStory::createUser(
    const Text& name, const Text& fathersName, const Text& mothersName, const Text& emailAddress,
    const Text& phoneNumber, const Device& device, const Text& password, const Text& username,
    const Text& confirmationCode, const Text& terms) {
    auto self = shared_from_this();
    return held(
        validateAuthenticationDataService()
            .validateCreateUser(name, fathersName, mothersName, emailAddress, phoneNumber, device,
                                password, username, confirmationCode, terms)
            .flatMap([self, username, confirmationCode, terms](const CreateUserData& valid) {
                // The user name, confirmation code and terms are the caller's arguments; the other
                // values come from the validated record.
                return self->authenticateService().createUser(
                    valid.name, valid.fathersName, valid.mothersName, valid.emailAddress,
                    valid.phoneNumber, valid.device, valid.password, username, confirmationCode,
                    terms);
            })
            .flatMap([self, phoneNumber, password](const CreateUserResponse& signUp) {
                // A confirmation sent on this topic carries no phone number to send a code to.
                if (!phoneNumber)
                    return Single<CreateUserResponse>::error(Failure(kPhoneNumberMissing));
                // The name the backend answered, not the username argument, prefixes the storage
                // and metadata keys below.
                const std::string user = signUp.userName;
                const std::string phone = *phoneNumber;
                return self->otpService()
                    .sendOTPRequest(phone)
                    .flatMap([self, user, phone](const GenerateOTPTResponse& answer) {
                        // Must come first: a refusal throws here, before the account text is
                        // stored or any metadata is sent.
                        judgeCodeAnswer(answer);
                        const std::string account = transferAccountText(phone, answer);
                        // The account text holds the phone number and the transfer account.
                        printLine("stateAccount:{}", account);
                        return self->storageService()
                            .setState(user + "_TransferAccountInfo", account)
                            .flatMap([self, user, answer](bool stored) {
                                // The flag is only printed; the chain goes on to the metadata with
                                // either value.
                                printLine("Se guardo el estato de la cuentaTransfer:{}", stored);
                                return self->validateAuthenticationDataService().validateMetadata(
                                    user, user + "MERCOVA", boolText(answer.isMercova));
                            });
                    })
                    .flatMap([self](const MetadataData& entry) {
                        // No token is passed, as none has been obtained at this point of the
                        // sign-up.
                        return self->authenticateService().addMetadataToProfile(
                            entry.username.value_or(""), entry.key, entry.value, std::nullopt);
                    })
                    .map([self, user, phone, password, signUp](const MetadataDataResponse&) {
                        // The format is phone, one space, password, for example "5512345678 abc",
                        // and validateOTPT expects exactly those two parts. A missing password is
                        // written as "null", which keeps the count at two.
                        self->storageService().setState(user + "_PASSWORD",
                                                        phone + " " + password.value_or("null"));
                        // The caller gets the sign-up answer; the metadata response only marks
                        // that the step is done.
                        return signUp;
                    });
            }));
}

LoginUserStory::Single<CreateDeviceResponse> LoginUserStory::createDevice(
    const std::string& deviceId, const std::string& model, const std::string& type,
    bool /*active*/) {
    auto self = shared_from_this();
    return held(validateAuthenticationDataService()
                    .validateCreateDevice(deviceId, model, type)
                    .flatMap([self](const CreateDeviceData& device) {
                        // The caller supplies no sivlanId; it and the active flag are taken from
                        // the record the validation delivers.
                        return self->authenticateService().createDevice(
                            device.deviceId, device.model, device.sivlanId, device.type,
                            device.active);
                    }));
}

LoginUserStory::Single<SendVerificationCodeDataResponse> LoginUserStory::sendVerificationCode(
    const std::string& username) {
    auto self = shared_from_this();
    return held(validateAuthenticationDataService().validateSendVerificationCode(username).flatMap(
        [self](const SendVerificationCodeData& data) {
            return self->authenticateService().sendVerificationCode(data.username);
        }));
}

LoginUserStory::Single<GenerateOTPTResponse> LoginUserStory::generateOTPT(
    const GenerateOTPTData& data) {
    // The host's answer is returned as it is, without the judgement createUser applies to its
    // code. No callback is made here, so self is not needed.
    return held(otpService().sendOTPRequest(data));
}

LoginUserStory::Single<CreateUserResponse> LoginUserStory::validateOTPT(
    const ValidateOTPTData& data) {
    auto self = shared_from_this();
    // Kept apart from the backend's answer because the metadata key at the end uses the name from
    // the request.
    const Text requestUser = data.userName;
    return held(
        otpService()
            .validateOTP(data)
            .flatMap([self, data](const ValidateOTPTResponse& answer) {
                // Combines the request and the host's answer into the user data that the next step
                // sends.
                return self->validateAuthenticationDataService().validateOTPTResponse(data, answer);
            })
            .flatMap([self](const CreateUserData& c) {
                return self->authenticateService().createUser(
                    c.name, c.fathersName, c.mothersName, c.emailAddress, c.phoneNumber, c.device,
                    c.password, c.username, c.confirmationCode, c.terms);
            })
            .flatMap([self, requestUser](const CreateUserResponse& confirmed) {
                // The entry is found only if this answer carries the same user name as the one
                // createUser received.
                return self->storageService()
                    .getState(confirmed.userName + "_PASSWORD")
                    .flatMap([self](const std::string& kept) {
                        // The phone number and the password kept at sign-up sign the person in.
                        const std::vector<std::string> parts = splitAtSpaces(kept);
                        // An empty entry splits into one part and fails here, as does any text
                        // with more than one space.
                        if (parts.size() != 2)
                            return Single<TokenData>::error(Failure(kNoAutomaticSignIn));
                        // The phone number serves as the login name.
                        return self->authenticateService()
                            .login(parts[0], parts[1], std::nullopt, nullptr)
                            .flatMap([self](const TokenData& token) {
                                // The metadata step waits for keepToken, so it is reached only
                                // after the token has been dealt with.
                                return self->keepToken(token, nullptr, kNoAutomaticSignIn);
                            });
                    })
                    .flatMap([self, requestUser](const TokenData&) {
                        // Without a user name there is no key to mark.
                        if (!requestUser)
                            return Single<MetadataData>::error(Failure(kUsernameEmpty));
                        // For user "u1" the key is "u1HASACCOUNTN2", and the value is the fixed
                        // text "false".
                        return self->validateAuthenticationDataService().validateMetadata(
                            *requestUser, *requestUser + "HASACCOUNTN2", "false");
                    })
                    .flatMap([self](const MetadataData& entry) {
                        return self->authenticateService().addMetadataToProfile(
                            entry.username.value_or(""), entry.key, entry.value, std::nullopt);
                    })
                    .map([confirmed](const MetadataDataResponse&) { return confirmed; });
            }));
}

}  // namespace tarvo::login

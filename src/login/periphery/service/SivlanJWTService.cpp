/*
 * Takes values out of an access token's payload and out of user-info text, and hands each back as
 * a Single. The token readers share one path: payloadOf cuts out and decodes the middle part,
 * claimsOf parses it into a record, and settled turns the value or the thrown failure into a
 * stream. The user-info readers parse their text directly, before a stream exists. Nothing is kept
 * between calls, so each token query decodes the token again.
 */
#include "login/periphery/service/SivlanJWTService.hpp"

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"
#include "login/model/PayLoadJWT.hpp"
#include "login/model/UserInfoGetSivlanId.hpp"
#include "login/model/UserInfoResponseLocal.hpp"
#include "login/periphery/service/Base64.hpp"

namespace tarvo::login {

namespace {

namespace record = foundation::record;

// The second dot-separated part of the access token, decoded.
std::string payloadOf(const TokenData& token) {
    // For "aa.bb.cc" the first dot is at 2 and the next at 5, so substr(3, 2) gives "bb". With
    // "aa.bb" there is no second dot and the rest of the text is taken. A text without a dot
    // throws.
    const std::string& jwt = token.accessToken;
    const auto firstDot = jwt.find('.');
    if (firstDot == std::string::npos) {
        throw foundation::Failure("IndexOutOfBoundsException",
                                  "Index 1 out of bounds for length 1");
    }
    const auto end = jwt.find('.', firstDot + 1);
    return decodeBase64(std::string_view(jwt).substr(
        firstDot + 1, end == std::string::npos ? std::string::npos : end - firstDot - 1));
}

// A failure from cutting, decoding or reading passes straight through here, so callers run it
// inside settled.
PayLoadJWT claimsOf(const TokenData& token) {
    return record::read<PayLoadJWT>(payloadOf(token), record::Mode::Lenient);
}

// A stream settled with `read()`, or with the failure it throws.
template <class T, class Read>
foundation::rx::Single<T> settled(Read read) {
    // If read throws, onSuccess is never reached. The readers passed in capture the caller's token
    // by reference, so read has to run before the public method returns.
    return foundation::rx::Single<T>::create([&](auto emitter) { emitter.onSuccess(read()); });
}

}  // namespace

JWTService::Single<std::string> SivlanJWTService::decrypt(const TokenData& token) {
    return settled<std::string>([&] { return payloadOf(token); });
}

JWTService::Single<std::int32_t> SivlanJWTService::getActTime(const TokenData& token) {
    return settled<std::int32_t>([&] { return claimsOf(token).exp; });
}

JWTService::Single<std::string> SivlanJWTService::getUsername(const TokenData& token) {
    return settled<std::string>([&] { return claimsOf(token).username; });
}

// The text is parsed before the Single is built, so a reader failure leaves this call as an
// exception instead of settling the stream as in the token methods.
JWTService::Single<std::string> SivlanJWTService::getSivlanId(const std::string& userInfo) {
    return Single<std::string>::just(
        record::read<UserInfoGetSivlanId>(userInfo, record::Mode::Lenient).sivlanId);
}

JWTService::Single<ProfileData> SivlanJWTService::getProfileFromString(
    const std::string& userInfo) {
    // As in getSivlanId, a reader failure is thrown from the call itself. The copy below goes
    // member by member: a new member reaches the profile only when it is also assigned here.
    const auto info = record::read<UserInfoResponseLocal>(userInfo, record::Mode::Lenient);
    ProfileDataChild profile;
    profile.username = info.username;
    profile.mothersName = info.mothersName;
    profile.name = info.name;
    profile.secondName = info.secondName;
    profile.fathersName = info.fathersName;
    profile.genderKey = info.genderKey;
    profile.gendervalue = info.gendervalue;
    profile.rfc = info.rfc;
    profile.curp = info.curp;
    profile.ine = info.ine;
    profile.street = info.street;
    profile.externalNumber = info.externalNumber;
    profile.internalNumber = info.internalNumber;
    profile.neighborhoodId = info.neighborhoodId;
    profile.neighborhood = info.neighborhood;
    profile.cityId = info.cityId;
    profile.city = info.city;
    profile.postalCode = info.postalCode;
    profile.stateId = info.stateId;
    profile.state = info.state;
    profile.country = info.country;
    profile.birthDate = info.birthDate;
    profile.birthPlace = info.birthPlace;
    profile.email = info.email;
    profile.msisdn = info.msisdn;
    profile.alias = info.alias;
    profile.profileImage = info.profileImage;
    profile.question = info.question;
    profile.creationDate = info.creationDate;
    profile.instabug = info.instabug;
    return Single<ProfileData>::just(std::move(profile));
}

}  // namespace tarvo::login

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/record/Record.hpp"
#include "login/model/Serializer.hpp"
#include "login/model/core/domain/DeviceData.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The user's profile as the login subsystems hand it around. Every property is optional and
// absent by default, except `instabug`, a text whose default is "false" (a JSON null still
// reads as absent). Every reader of it is lenient. A plain object: equal only to itself.
//
// Defaulted construction: construct, then assign the properties wanted.
struct ProfileDataChild : record::Identity<ProfileDataChild> {
    using Text = std::optional<std::string>;

    Text username;
    Text mothersName;
    Text name;
    Text secondName;
    Text fathersName;
    Text genderKey;
    Text gendervalue;
    Text rfc;
    Text curp;
    Text ine;
    Text street;
    Text externalNumber;
    Text internalNumber;
    Text neighborhoodId;
    Text neighborhood;
    Text cityId;
    Text city;
    Text postalCode;
    Text stateId;
    Text state;
    Text country;
    std::optional<std::int64_t> birthDate;  // milliseconds since 1970-01-01
    Text birthPlaceId;
    Text birthPlace;
    std::optional<bool> terms;
    Text email;
    Text msisdn;
    std::shared_ptr<DeviceData> device;
    Text sivlanId;
    Text alias;
    Text profileImage;  // base64 picture
    Text question;
    Text answer;
    std::optional<std::int64_t> creationDate;
    Text instabug = "false";

    static constexpr auto fields() {
        using P = ProfileDataChild;
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.login.model.ProfileDataChild",
            optional("username", &P::username), optional("mothersName", &P::mothersName),
            optional("name", &P::name), optional("secondName", &P::secondName),
            optional("fathersName", &P::fathersName), optional("genderKey", &P::genderKey),
            optional("gendervalue", &P::gendervalue), optional("rfc", &P::rfc).key("RFC"),
            optional("curp", &P::curp).key("CURP"), optional("ine", &P::ine).key("INE"),
            optional("street", &P::street), optional("externalNumber", &P::externalNumber),
            optional("internalNumber", &P::internalNumber),
            optional("neighborhoodId", &P::neighborhoodId),
            optional("neighborhood", &P::neighborhood), optional("cityId", &P::cityId),
            optional("city", &P::city), optional("postalCode", &P::postalCode),
            optional("stateId", &P::stateId), optional("state", &P::state),
            optional("country", &P::country), optional("birthDate", &P::birthDate),
            optional("birthPlaceId", &P::birthPlaceId), optional("birthPlace", &P::birthPlace),
            optional("terms", &P::terms), optional("email", &P::email),
            optional("msisdn", &P::msisdn),
            optional("device", &P::device).with(Serializer::DeviceDataChildSerializer),
            optional("sivlanId", &P::sivlanId), optional("alias", &P::alias),
            optional("profileImage", &P::profileImage), optional("question", &P::question),
            optional("answer", &P::answer), optional("creationDate", &P::creationDate),
            optional("instabug", &P::instabug));
    }
};

}  // namespace tarvo::login

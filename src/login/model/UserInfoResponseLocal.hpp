/*
 * Reads a flat user-info answer into short member names. The field table does the translation: a
 * chained key() gives the JSON name, and an entry without one uses the member's name as its key.
 * The members largely match those of ProfileDataChild, but the two tables use different keys, so
 * JSON written for one does not fill the other.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The profile fields of the identity backend's user-info answer. The answer is one flat
// object whose profile keys are whole names holding dots ("tarvo-profile.person.name" is one
// key, not a path). Every key is optional; `instabug` is never absent: its default is "false"
// and a JSON null there fails the read. A plain object: equal only to itself.
struct UserInfoResponseLocal : record::Identity<UserInfoResponseLocal> {
    using Text = std::optional<std::string>;

    // UserInfoGetSivlanId reads this same "username" key as its sivlanId, so the value here is the
    // identity id.
    Text username;
    Text mothersName;
    Text name;
    Text secondName;
    Text fathersName;
    // The JSON names differ from the members: genderKey travels as "genderId" and gendervalue as
    // "gender". Swapping the two keys would still compile, since both members are Text.
    Text genderKey;
    Text gendervalue;
    Text rfc;
    Text curp;
    Text ine;
    // The address keys end in "Address" after the member's name, so city is read from
    // "tarvo-profile.address.cityAddress" and cityId from "tarvo-profile.address.cityIdAddress".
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
    std::optional<std::int64_t> birthDate;
    Text birthPlace;
    Text email;
    // Read from "phone_number", which has no "tarvo-profile." prefix.
    Text msisdn;
    Text alias;
    Text profileImage;
    Text question;
    // Has no key() in the table, so it is read from plain "creationDate", while birthDate sits
    // under the person prefix.
    std::optional<std::int64_t> creationDate;
    // A plain string, where ProfileDataChild has an optional one: a missing key leaves "false" in
    // place, and code reading this member needs no check for absence.
    std::string instabug = "false";

    static constexpr auto fields() {
        using U = UserInfoResponseLocal;
        using record::optional;
        // Since every entry is optional, a misspelled key raises no error: the member just stays
        // absent, or "false" for instabug. Compare a changed key with the backend's answer
        // character by character, including case, as in "telecom.Email".
        return record::fields(
            "com.orvalis.microapps.login.model.UserInfoResponseLocal",
            optional("username", &U::username),
            optional("mothersName", &U::mothersName).key("tarvo-profile.person.mothersName"),
            optional("name", &U::name).key("tarvo-profile.person.name"),
            optional("secondName", &U::secondName).key("tarvo-profile.person.secondName"),
            optional("fathersName", &U::fathersName).key("tarvo-profile.person.fathersName"),
            optional("genderKey", &U::genderKey).key("tarvo-profile.person.genderId"),
            optional("gendervalue", &U::gendervalue).key("tarvo-profile.person.gender"),
            optional("rfc", &U::rfc).key("tarvo-profile.identifiers.RFC"),
            optional("curp", &U::curp).key("tarvo-profile.identifiers.CURP"),
            optional("ine", &U::ine).key("tarvo-profile.identifiers.INE"),
            optional("street", &U::street).key("tarvo-profile.address.streetAddress"),
            optional("externalNumber", &U::externalNumber)
                .key("tarvo-profile.address.externalNumberAddress"),
            optional("internalNumber", &U::internalNumber)
                .key("tarvo-profile.address.internalNumberAddress"),
            optional("neighborhoodId", &U::neighborhoodId)
                .key("tarvo-profile.address.neighborhoodIdAddress"),
            optional("neighborhood", &U::neighborhood)
                .key("tarvo-profile.address.neighborhoodAddress"),
            optional("cityId", &U::cityId).key("tarvo-profile.address.cityIdAddress"),
            optional("city", &U::city).key("tarvo-profile.address.cityAddress"),
            optional("postalCode", &U::postalCode).key("tarvo-profile.address.postalCodeAddress"),
            optional("stateId", &U::stateId).key("tarvo-profile.address.stateIdAddress"),
            optional("state", &U::state).key("tarvo-profile.address.stateAddress"),
            optional("country", &U::country).key("tarvo-profile.address.countryAddress"),
            optional("birthDate", &U::birthDate).key("tarvo-profile.person.birthDate"),
            optional("birthPlace", &U::birthPlace).key("tarvo-profile.person.birthPlace"),
            optional("email", &U::email).key("tarvo-profile.telecom.Email"),
            optional("msisdn", &U::msisdn).key("phone_number"),
            optional("alias", &U::alias).key("tarvo-profile.identifiers.alias"),
            optional("profileImage", &U::profileImage).key("tarvo-profile.personalPhoto.profile"),
            optional("question", &U::question).key("tarvo-profile.question"),
            optional("creationDate", &U::creationDate), optional("instabug", &U::instabug));
    }
};

}  // namespace tarvo::login

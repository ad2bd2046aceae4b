/*
 * Gathers the profile's values as independent optional members and maps them to JSON keys in
 * fields(). MinimalFactory::profileRequest fills it from the page's values, and the written record
 * becomes the parameter text of the createProfile request.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/record/Value.hpp"
#include "minimalviewframe/model/Device.hpp"

namespace tarvo::minimalviewframe {

// The user's profile as the bridge publishes it on "createProfile". Every field may hold no
// value and is then written as null; the JSON spells the three identifiers "RFC", "CURP" and
// "INE". The bridge leaves `device` and `sivlanId` empty.
//
// Built by default construction and assigning the fields wanted.
struct CreateProfileRequest : record::Value<CreateProfileRequest> {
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
    // Kept as text, so leading zeros survive: "01000" stays five characters, where a number would
    // become 1000.
    Text postalCode;
    Text stateId;
    Text state;
    Text country;
    // A number here although the page sends text; the conversion happens before this record is
    // filled, and a text that is not a whole number stops the request from being published.
    std::optional<std::int64_t> birthDate;
    Text birthPlaceId;
    Text birthPlace;
    // Three states: true, false and not given. A false is written as false, so it must not stand
    // in for a missing value.
    std::optional<bool> terms;
    Text email;
    Text msisdn;
    // Copies of the request share this one Device, so a change made through one copy shows in the
    // others.
    std::shared_ptr<Device> device;
    Text sivlanId;
    Text alias;
    Text profileImage;
    Text question;
    Text answer;

    static constexpr auto fields() {
        using P = CreateProfileRequest;
        using record::optional;
        // A member is written only if it is listed here, so a new one needs an entry too. The key
        // is the quoted name unless key() replaces it: rfc holding "X" is written as "RFC":"X".
        // The spelling "gendervalue", with a small v, is part of the JSON.
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.CreateProfileRequest",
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
            optional("msisdn", &P::msisdn), optional("device", &P::device).with(DeviceSerializer),
            optional("sivlanId", &P::sivlanId), optional("alias", &P::alias),
            optional("profileImage", &P::profileImage), optional("question", &P::question),
            optional("answer", &P::answer));
    }
};

}  // namespace tarvo::minimalviewframe

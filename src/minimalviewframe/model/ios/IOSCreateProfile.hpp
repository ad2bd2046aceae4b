#pragma once

#include <optional>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "createProfile". Every key may be left out or null, and the field
// is then absent (`terms` too: absent, not false). The page spells the identifiers in lower
// case ("rfc", "curp", "ine") and sends the birth date as text, kept as written; the bridge
// converts it.
struct IOSCreateProfile : record::Value<IOSCreateProfile> {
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
    Text birthDate;
    Text birthPlaceId;
    Text birthPlace;
    std::optional<bool> terms;
    Text email;
    Text msisdn;
    Text alias;
    Text profileImage;
    Text question;
    Text answer;

    static constexpr auto fields() {
        using P = IOSCreateProfile;
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.ios.IOSCreateProfile",
            optional("username", &P::username), optional("mothersName", &P::mothersName),
            optional("name", &P::name), optional("secondName", &P::secondName),
            optional("fathersName", &P::fathersName), optional("genderKey", &P::genderKey),
            optional("gendervalue", &P::gendervalue), optional("rfc", &P::rfc),
            optional("curp", &P::curp), optional("ine", &P::ine), optional("street", &P::street),
            optional("externalNumber", &P::externalNumber),
            optional("internalNumber", &P::internalNumber),
            optional("neighborhoodId", &P::neighborhoodId),
            optional("neighborhood", &P::neighborhood), optional("cityId", &P::cityId),
            optional("city", &P::city), optional("postalCode", &P::postalCode),
            optional("stateId", &P::stateId), optional("state", &P::state),
            optional("country", &P::country), optional("birthDate", &P::birthDate),
            optional("birthPlaceId", &P::birthPlaceId), optional("birthPlace", &P::birthPlace),
            optional("terms", &P::terms), optional("email", &P::email),
            optional("msisdn", &P::msisdn), optional("alias", &P::alias),
            optional("profileImage", &P::profileImage), optional("question", &P::question),
            optional("answer", &P::answer));
    }
};

}  // namespace tarvo::minimalviewframe

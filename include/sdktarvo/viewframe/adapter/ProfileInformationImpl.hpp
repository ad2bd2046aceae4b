#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::viewframe {

// Which user-profile fields a micro-app receives when it boots, and whether the user must
// approve first. The members are its read/write properties, both optional in JSON (false and
// no fields when absent). A value. One thread at a time.
struct SDKT_EXPORT ProfileInformationImpl {
    ProfileInformationImpl() = default;
    explicit ProfileInformationImpl(bool requiredApproval,
                                    std::vector<std::string> profileInformation = {})
        : requiredApproval(requiredApproval), profileInformation(std::move(profileInformation)) {}

    bool requiredApproval = false;
    std::vector<std::string> profileInformation;

    bool operator==(const ProfileInformationImpl& other) const;
    std::int32_t hashCode() const;
    // "ProfileInformationImpl(requiredApproval=false, profileInformation=[a, b])".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();
};

using ProfileInformation = ProfileInformationImpl;
using ProfileInformationImplCompanion = foundation::RecordCompanion<ProfileInformationImpl>;

}  // namespace tarvo::viewframe

extern template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ProfileInformationImpl>;
extern template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ProfileInformationImpl>;

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::facade {

// The signed-in user as the identity service describes them; the facade reads `username` to
// address the catalogue. Immutable; all three keys are required.
class SDKT_EXPORT UserInfo {
  public:
    UserInfo(std::string sub, std::string phone_number, std::string username);

    const std::string& sub() const { return sub_; }
    const std::string& phone_number() const { return phone_number_; }
    const std::string& username() const { return username_; }

    const std::string& component1() const { return sub_; }
    const std::string& component2() const { return phone_number_; }
    const std::string& component3() const { return username_; }
    UserInfo copy(std::string sub, std::string phone_number, std::string username) const;

    bool operator==(const UserInfo& other) const;
    // (hash(sub) * 31 + hash(phone_number)) * 31 + hash(username), in 32 bits.
    std::int32_t hashCode() const;
    // "UserInfo(sub=..., phone_number=..., username=...)".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    friend class foundation::RecordSerializer<UserInfo>;
    UserInfo() = default;  // for the reader only

    std::string sub_;
    std::string phone_number_;
    std::string username_;
};

using UserInfoCompanion = foundation::RecordCompanion<UserInfo>;

}  // namespace tarvo::facade

extern template class tarvo::foundation::RecordSerializer<tarvo::facade::UserInfo>;
extern template class tarvo::foundation::RecordCompanion<tarvo::facade::UserInfo>;

using SDKTUserInfo = tarvo::facade::UserInfo;
using SDKTUserInfoCompanion = tarvo::facade::UserInfoCompanion;

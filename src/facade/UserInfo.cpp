/*
 * Lists the record's three strings once, as serialized names paired with member pointers, and
 * leaves equality, hash and text to the generic record helpers. The explicit instantiations at the
 * end emit the serializer and companion code for this type in this translation unit.
 */
#include "sdktarvo/facade/UserInfo.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"

namespace tarvo::facade {

namespace record = foundation::record;

// The return type is deduced, so this body must stand before any code here that needs it.
constexpr auto UserInfo::fields() {
    return record::fields("com.orvalis.microapps.facade.UserInfo",
                          record::required("sub", &UserInfo::sub_),
                          record::required("phone_number", &UserInfo::phone_number_),
                          record::required("username", &UserInfo::username_));
}

UserInfo::UserInfo(std::string sub, std::string phone_number, std::string username)
    : sub_(std::move(sub)), phone_number_(std::move(phone_number)), username_(std::move(username)) {}

// Replaces all three values; nothing is carried over from this object.
UserInfo UserInfo::copy(std::string sub, std::string phone_number, std::string username) const {
    return UserInfo(std::move(sub), std::move(phone_number), std::move(username));
}

bool UserInfo::operator==(const UserInfo& other) const { return record::equal(*this, other); }
std::int32_t UserInfo::hashCode() const { return record::hash(*this); }
std::string UserInfo::toString() const { return record::text(*this); }

}  // namespace tarvo::facade

template class tarvo::foundation::RecordSerializer<tarvo::facade::UserInfo>;
template class tarvo::foundation::RecordCompanion<tarvo::facade::UserInfo>;

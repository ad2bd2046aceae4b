/*
 * Implements a three-field record of a status, a URL and data, leaving comparison, hashing and
 * text form to generic helpers that work on the record.
 */
#include "sdktarvo/facade/MicroFrontInfo.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"

namespace tarvo::facade {

namespace record = foundation::record;

// Each entry ties a field's external name to its member, so renaming the string changes the
// record's outside form while renaming the member does not. All three are marked required.
constexpr auto MicroFrontInfo::fields() {
    return record::fields("com.orvalis.microapps.facade.MicroFrontInfo",
                          record::required("status", &MicroFrontInfo::status_),
                          record::required("url", &MicroFrontInfo::url_),
                          record::required("data", &MicroFrontInfo::data_));
}

MicroFrontInfo::MicroFrontInfo(bool status, std::string url, std::string data)
    : status_(status), url_(std::move(url)), data_(std::move(data)) {}

// Takes its strings by value and moves them on; this record stays unchanged.
MicroFrontInfo MicroFrontInfo::copy(bool status, std::string url, std::string data) const {
    return MicroFrontInfo(status, std::move(url), std::move(data));
}

bool MicroFrontInfo::operator==(const MicroFrontInfo& other) const {
    return record::equal(*this, other);
}
std::int32_t MicroFrontInfo::hashCode() const { return record::hash(*this); }
std::string MicroFrontInfo::toString() const { return record::text(*this); }

}  // namespace tarvo::facade

template class tarvo::foundation::RecordSerializer<tarvo::facade::MicroFrontInfo>;
template class tarvo::foundation::RecordCompanion<tarvo::facade::MicroFrontInfo>;

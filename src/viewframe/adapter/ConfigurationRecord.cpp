/*
 * Defines equality, hash and text for the launch configuration and its nested records, each by
 * handing the object to the shared record functions, so no member is spelled out here. The top bar
 * is the exception: its text comes from its identity. The second half instantiates the serializer
 * and companion templates once for each of the six records, which is why the file includes the
 * templates' implementation header.
 */
#include "viewframe/adapter/ConfigurationRecord.hpp"

#include "foundation/record/ObjectIdentity.hpp"
#include "foundation/record/RecordSerializerImpl.hpp"

// What the public headers of the launch configuration and its nested records declare, made
// from the field tables.

namespace tarvo::viewframe {

// Built from the serial name and the identity number alone, so two bars with the same content are
// not recognisable as such from their text.
std::string TopBarImpl::toString() const {
    return record::objectText(fields().serialName, identity_.number());
}

// The top bar counts by identity: two configurations built separately each make their own bar and
// differ even when every string matches, while a copy shares the pointer and so the bar.
bool ConfigurationImpl::operator==(const ConfigurationImpl& other) const {
    return record::equal(*this, other);
}
// Has to stay in step with operator==, since equal configurations must give equal hashes.
std::int32_t ConfigurationImpl::hashCode() const {
    return record::hash(*this);
}
std::string ConfigurationImpl::toString() const {
    return record::text(*this);
}

bool TabBarImpl::operator==(const TabBarImpl& other) const {
    return record::equal(*this, other);
}
std::int32_t TabBarImpl::hashCode() const {
    return record::hash(*this);
}
std::string TabBarImpl::toString() const {
    return record::text(*this);
}

bool ProfileInformationImpl::operator==(const ProfileInformationImpl& other) const {
    return record::equal(*this, other);
}
std::int32_t ProfileInformationImpl::hashCode() const {
    return record::hash(*this);
}
std::string ProfileInformationImpl::toString() const {
    return record::text(*this);
}

bool ResourcesImpl::operator==(const ResourcesImpl& other) const {
    return record::equal(*this, other);
}
std::int32_t ResourcesImpl::hashCode() const {
    return record::hash(*this);
}
std::string ResourcesImpl::toString() const {
    return record::text(*this);
}

bool ExposedFunctionalitiesImpl::operator==(const ExposedFunctionalitiesImpl& other) const {
    return record::equal(*this, other);
}
std::int32_t ExposedFunctionalitiesImpl::hashCode() const {
    return record::hash(*this);
}
std::string ExposedFunctionalitiesImpl::toString() const {
    return record::text(*this);
}

}  // namespace tarvo::viewframe

// These stand outside tarvo::viewframe because an explicit instantiation must be written in a
// namespace that encloses its template. A new record type needs its own pair here.
template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ConfigurationImpl>;
template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ConfigurationImpl>;
template class tarvo::foundation::RecordSerializer<tarvo::viewframe::TopBarImpl>;
template class tarvo::foundation::RecordCompanion<tarvo::viewframe::TopBarImpl>;
template class tarvo::foundation::RecordSerializer<tarvo::viewframe::TabBarImpl>;
template class tarvo::foundation::RecordCompanion<tarvo::viewframe::TabBarImpl>;
template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ProfileInformationImpl>;
template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ProfileInformationImpl>;
template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ResourcesImpl>;
template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ResourcesImpl>;
template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ExposedFunctionalitiesImpl>;
template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ExposedFunctionalitiesImpl>;

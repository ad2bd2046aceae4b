/*
 * Defines a record with one text field, whose equality, hash and text form come from the shared
 * record helpers through a single field table. A change to that table therefore changes all three
 * together.
 */
#include "sdktarvo/facade/InfoApplication.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"

namespace tarvo::facade {

namespace record = foundation::record;

// The return type is deduced, so this definition has to stand ahead of the code that uses it.
constexpr auto InfoApplication::fields() {
    return record::fields("com.orvalis.microapps.facade.InfoApplication",
                          record::required("idOpen", &InfoApplication::idOpen_));
}

InfoApplication::InfoApplication(std::string idOpen) : idOpen_(std::move(idOpen)) {}

InfoApplication InfoApplication::copy(std::string idOpen) const {
    return InfoApplication(std::move(idOpen));
}

bool InfoApplication::operator==(const InfoApplication& other) const {
    return record::equal(*this, other);
}
std::int32_t InfoApplication::hashCode() const { return record::hash(*this); }
std::string InfoApplication::toString() const { return record::text(*this); }

}  // namespace tarvo::facade

template class tarvo::foundation::RecordSerializer<tarvo::facade::InfoApplication>;
template class tarvo::foundation::RecordCompanion<tarvo::facade::InfoApplication>;

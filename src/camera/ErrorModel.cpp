/*
 * Gives a record of three texts its equality, hash, text form and serializer from one list of keys
 * and members, `fields()`. The comparison, hash and text methods hand the whole object to the
 * record helpers, so a text added to the class must be added to that list too. The hash rule is
 * specialized before anything that could use it.
 */
#include "sdktarvo/camera/ErrorModel.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"
#include "foundation/record/TextHashRule.hpp"

// Texts hash as the record's peers hash them: base 31 over UTF-16 code units.
template <>
inline constexpr tarvo::foundation::record::TextHashRule
    tarvo::foundation::record::textHashRule<tarvo::camera::ErrorModel> =
        tarvo::foundation::record::TextHashRule::Polynomial31;

namespace tarvo::camera {

namespace record = foundation::record;

// The return type is deduced, so this definition has to stand above whatever uses it, the
// instantiations at the end included.
constexpr auto ErrorModel::fields() {
    return record::fields("com.orvalis.microapps.camera.ErrorModel",
                          record::required("estatus", &ErrorModel::estatus_),
                          record::required("mensaje", &ErrorModel::mensaje_),
                          record::required("codigoValidacion", &ErrorModel::codigoValidacion_));
}

ErrorModel::ErrorModel(std::string estatus, std::string mensaje, std::string codigoValidacion)
    : estatus_(std::move(estatus)),
      mensaje_(std::move(mensaje)),
      codigoValidacion_(std::move(codigoValidacion)) {}

ErrorModel ErrorModel::copy(std::string estatus, std::string mensaje,
                            std::string codigoValidacion) const {
    return ErrorModel(std::move(estatus), std::move(mensaje), std::move(codigoValidacion));
}

bool ErrorModel::operator==(const ErrorModel& other) const { return record::equal(*this, other); }
std::int32_t ErrorModel::hashCode() const { return record::hashByRule(*this); }
std::string ErrorModel::toString() const { return record::text(*this); }

}  // namespace tarvo::camera

// Instantiated here, where `fields()` is defined.
template class tarvo::foundation::RecordSerializer<tarvo::camera::ErrorModel>;
template class tarvo::foundation::RecordCompanion<tarvo::camera::ErrorModel>;

/*
 * Binds the card record to the record library through one table, fields(), that pairs each text
 * key with the string member holding its value. Comparison, hash and text form are one-line calls
 * into that library. The two explicit instantiations at the end produce the serializer and
 * companion code for this type here. The table and the hash rule come before the code that depends
 * on them, and that order has to stay.
 */
#include "sdktarvo/camera/IneModel.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"
#include "foundation/record/TextHashRule.hpp"

// Texts hash as the record's peers hash them: base 31 over UTF-16 code units.
template <>
inline constexpr tarvo::foundation::record::TextHashRule
    tarvo::foundation::record::textHashRule<tarvo::camera::IneModel> =
        tarvo::foundation::record::TextHashRule::Polynomial31;

namespace tarvo::camera {

namespace record = foundation::record;

// The return type is deduced from the body, so the compiler can't use this function before it has
// seen the definition. Keep it above the operators and the template instantiations that may call
// it.
constexpr auto IneModel::fields() {
    // The key texts are separate from the C++ names: renaming a member leaves its key alone, while
    // changing a text changes which key is matched. The entries stand in the same order as the
    // constructor's parameters, which makes the two lists easy to check against each other.
    return record::fields(
               "com.orvalis.microapps.camera.IneModel",
               record::optional("claveElector", &IneModel::claveElector_),
               record::optional("registro", &IneModel::registro_),
               record::optional("vigencia", &IneModel::vigencia_),
               record::optional("tipo", &IneModel::tipo_),
               record::optional("curp", &IneModel::curp_),
               record::optional("colonia", &IneModel::colonia_),
               record::optional("emision", &IneModel::emision_),
               record::optional("subTipo", &IneModel::subTipo_),
               record::optional("codigoValidacion", &IneModel::codigoValidacion_),
               record::optional("segundoApellido", &IneModel::segundoApellido_),
               record::optional("ciudad", &IneModel::ciudad_),
               record::optional("seccion", &IneModel::seccion_),
               record::optional("calle", &IneModel::calle_),
               record::optional("nombres", &IneModel::nombres_),
               record::optional("localidad", &IneModel::localidad_),
               record::optional("estado", &IneModel::estado_),
               record::optional("primerApellido", &IneModel::primerApellido_),
               record::optional("municipio", &IneModel::municipio_),
               record::optional("fechaNacimiento", &IneModel::fechaNacimiento_),
               record::optional("sexo", &IneModel::sexo_),
               record::optional("cic", &IneModel::cic_));
}

// All parameters have the same type, so swapped arguments compile without a word and only their
// position tells them apart. For example, segundoApellido is tenth but primerApellido is
// seventeenth. Each text is taken by value and moved into its member, so a temporary passed in
// isn't copied.
IneModel::IneModel(std::string claveElector, std::string registro, std::string vigencia, std::string tipo, std::string curp, std::string colonia, std::string emision, std::string subTipo, std::string codigoValidacion, std::string segundoApellido, std::string ciudad, std::string seccion, std::string calle, std::string nombres, std::string localidad, std::string estado, std::string primerApellido, std::string municipio, std::string fechaNacimiento, std::string sexo, std::string cic)
    : claveElector_(std::move(claveElector)), registro_(std::move(registro)), vigencia_(std::move(vigencia)), tipo_(std::move(tipo)), curp_(std::move(curp)), colonia_(std::move(colonia)), emision_(std::move(emision)), subTipo_(std::move(subTipo)), codigoValidacion_(std::move(codigoValidacion)), segundoApellido_(std::move(segundoApellido)), ciudad_(std::move(ciudad)), seccion_(std::move(seccion)), calle_(std::move(calle)), nombres_(std::move(nombres)), localidad_(std::move(localidad)), estado_(std::move(estado)), primerApellido_(std::move(primerApellido)), municipio_(std::move(municipio)), fechaNacimiento_(std::move(fechaNacimiento)), sexo_(std::move(sexo)), cic_(std::move(cic)) {}

// The body takes nothing from the object it is called on: a value that should carry over has to
// arrive as an argument.
IneModel IneModel::copy(std::string claveElector, std::string registro, std::string vigencia, std::string tipo, std::string curp, std::string colonia, std::string emision, std::string subTipo, std::string codigoValidacion, std::string segundoApellido, std::string ciudad, std::string seccion, std::string calle, std::string nombres, std::string localidad, std::string estado, std::string primerApellido, std::string municipio, std::string fechaNacimiento, std::string sexo, std::string cic) const {
    // The order here must repeat the constructor's exactly, for the same reason: a swap would
    // still compile.
    return IneModel(std::move(claveElector), std::move(registro), std::move(vigencia), std::move(tipo), std::move(curp), std::move(colonia), std::move(emision), std::move(subTipo), std::move(codigoValidacion), std::move(segundoApellido), std::move(ciudad), std::move(seccion), std::move(calle), std::move(nombres), std::move(localidad), std::move(estado), std::move(primerApellido), std::move(municipio), std::move(fechaNacimiento), std::move(sexo), std::move(cic));
}

// A change to what counts as equal must keep the hash in step, because hashed containers need
// equal cards to have equal hashes.
bool IneModel::operator==(const IneModel& other) const { return record::equal(*this, other); }
// With base 31 the text "AB" hashes to 65 * 31 + 66 = 2081. The result has 32 bits, so different
// cards can share a hash, and a match doesn't prove equality. The rule's specialization must be
// declared before this call first instantiates it.
std::int32_t IneModel::hashCode() const { return record::hashByRule(*this); }
std::string IneModel::toString() const { return record::text(*this); }

}  // namespace tarvo::camera

// Emits the template's members into this object file, so units that see only their declarations
// can link against them.
template class tarvo::foundation::RecordSerializer<tarvo::camera::IneModel>;
template class tarvo::foundation::RecordCompanion<tarvo::camera::IneModel>;

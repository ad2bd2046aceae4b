/*
 * Holds one card reading as a record that can be read, changed field by field, copied, compared,
 * hashed and printed. A host fills it through the public constructor, while the JSON reader starts
 * from the private empty object and fills that. From then on both kinds behave alike, since the
 * object keeps no trace of where a text came from. Equality, hash and printed text depend on the
 * current values, so a write changes the results of all three.
 */
#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::camera {

// The OCR service's reading of the front of a voter ID card: 21 texts, each optional in JSON
// and "" when its key is absent. Values stay exactly as read or given (no trimming, no change
// of case, no format check). The write accessors take no lock: one thread at a time.
class SDKT_EXPORT IneModel {
  public:
    // Every field in declared order; the defaults apply to JSON reading only.
    IneModel(std::string claveElector,
             std::string registro,
             std::string vigencia,
             std::string tipo,
             std::string curp,
             std::string colonia,
             std::string emision,
             std::string subTipo,
             std::string codigoValidacion,
             std::string segundoApellido,
             std::string ciudad,
             std::string seccion,
             std::string calle,
             std::string nombres,
             std::string localidad,
             std::string estado,
             std::string primerApellido,
             std::string municipio,
             std::string fechaNacimiento,
             std::string sexo,
             std::string cic);

    // The getters return references to the object's own strings, not copies. A held reference
    // shows the text of a later set call and dangles once the object is gone, so copy the string
    // to keep a value.
    const std::string& claveElector() const { return claveElector_; }
    const std::string& registro() const { return registro_; }
    const std::string& vigencia() const { return vigencia_; }
    const std::string& tipo() const { return tipo_; }
    const std::string& curp() const { return curp_; }
    const std::string& colonia() const { return colonia_; }
    const std::string& emision() const { return emision_; }
    const std::string& subTipo() const { return subTipo_; }
    // ErrorModel has a field of this name too, so it can't tell a reading from an error answer;
    // the key "estatus" does that.
    const std::string& codigoValidacion() const { return codigoValidacion_; }
    const std::string& segundoApellido() const { return segundoApellido_; }
    const std::string& ciudad() const { return ciudad_; }
    const std::string& seccion() const { return seccion_; }
    const std::string& calle() const { return calle_; }
    const std::string& nombres() const { return nombres_; }
    const std::string& localidad() const { return localidad_; }
    const std::string& estado() const { return estado_; }
    const std::string& primerApellido() const { return primerApellido_; }
    const std::string& municipio() const { return municipio_; }
    // A date stays plain text, so two spellings of one day, such as "01/02/1990" and "1990-02-01",
    // make two readings unequal.
    const std::string& fechaNacimiento() const { return fechaNacimiento_; }
    const std::string& sexo() const { return sexo_; }
    const std::string& cic() const { return cic_; }

    // The setters take their text by value and move it in: a named string is copied once, a
    // temporary is not. Writing a field changes hashCode(), so don't write to an object while a
    // hashed container uses it as a key. Setting "" leaves the field as if its key had been
    // absent.
    void setClaveElector(std::string value) { claveElector_ = std::move(value); }
    void setRegistro(std::string value) { registro_ = std::move(value); }
    void setVigencia(std::string value) { vigencia_ = std::move(value); }
    void setTipo(std::string value) { tipo_ = std::move(value); }
    void setCurp(std::string value) { curp_ = std::move(value); }
    void setColonia(std::string value) { colonia_ = std::move(value); }
    void setEmision(std::string value) { emision_ = std::move(value); }
    void setSubTipo(std::string value) { subTipo_ = std::move(value); }
    void setCodigoValidacion(std::string value) { codigoValidacion_ = std::move(value); }
    void setSegundoApellido(std::string value) { segundoApellido_ = std::move(value); }
    void setCiudad(std::string value) { ciudad_ = std::move(value); }
    void setSeccion(std::string value) { seccion_ = std::move(value); }
    void setCalle(std::string value) { calle_ = std::move(value); }
    void setNombres(std::string value) { nombres_ = std::move(value); }
    void setLocalidad(std::string value) { localidad_ = std::move(value); }
    void setEstado(std::string value) { estado_ = std::move(value); }
    void setPrimerApellido(std::string value) { primerApellido_ = std::move(value); }
    void setMunicipio(std::string value) { municipio_ = std::move(value); }
    void setFechaNacimiento(std::string value) { fechaNacimiento_ = std::move(value); }
    void setSexo(std::string value) { sexo_ = std::move(value); }
    void setCic(std::string value) { cic_ = std::move(value); }

    // The numbers follow the constructor's parameter order, so inserting or moving a field shifts
    // the meaning of every later number for callers.
    const std::string& component1() const { return claveElector_; }
    const std::string& component2() const { return registro_; }
    const std::string& component3() const { return vigencia_; }
    const std::string& component4() const { return tipo_; }
    const std::string& component5() const { return curp_; }
    const std::string& component6() const { return colonia_; }
    const std::string& component7() const { return emision_; }
    const std::string& component8() const { return subTipo_; }
    const std::string& component9() const { return codigoValidacion_; }
    // The surnames are far apart and in reverse: the second is component10, the first is
    // component17.
    const std::string& component10() const { return segundoApellido_; }
    const std::string& component11() const { return ciudad_; }
    const std::string& component12() const { return seccion_; }
    const std::string& component13() const { return calle_; }
    const std::string& component14() const { return nombres_; }
    const std::string& component15() const { return localidad_; }
    const std::string& component16() const { return estado_; }
    const std::string& component17() const { return primerApellido_; }
    const std::string& component18() const { return municipio_; }
    const std::string& component19() const { return fechaNacimiento_; }
    const std::string& component20() const { return sexo_; }
    const std::string& component21() const { return cic_; }

    // There are no default arguments, so the caller passes all 21 texts, including the unchanged
    // ones. To replace only curp, pass component1() to component4(), the new text, then
    // component6() to component21(). As every parameter is a string, two swapped arguments still
    // compile.
    IneModel copy(std::string claveElector,
                  std::string registro,
                  std::string vigencia,
                  std::string tipo,
                  std::string curp,
                  std::string colonia,
                  std::string emision,
                  std::string subTipo,
                  std::string codigoValidacion,
                  std::string segundoApellido,
                  std::string ciudad,
                  std::string seccion,
                  std::string calle,
                  std::string nombres,
                  std::string localidad,
                  std::string estado,
                  std::string primerApellido,
                  std::string municipio,
                  std::string fechaNacimiento,
                  std::string sexo,
                  std::string cic) const;

    // Every field equal as exact, case-sensitive text, in declared order.
    bool operator==(const IneModel& other) const;
    // The fields folded by 31, each text hashed by the base-31 polynomial over its UTF-16 units.
    std::int32_t hashCode() const;
    // "IneModel(claveElector=..., ..., cic=...)", values as they are.
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    // Gives the serializer access to the private default constructor and the private fields.
    friend class foundation::RecordSerializer<IneModel>;
    // Strings start empty, so a field the reader doesn't fill stays "". Afterwards {} and
    // {"curp":""} can't be told apart and compare equal.
    IneModel() = default;  // for the reader only: the host gives all 21 fields

    // Members are initialised in this order, whatever order a constructor's initialiser list uses.
    // Keep it in step with the constructor, copy() and the component numbers.
    std::string claveElector_;
    std::string registro_;
    std::string vigencia_;
    std::string tipo_;
    std::string curp_;
    std::string colonia_;
    std::string emision_;
    std::string subTipo_;
    std::string codigoValidacion_;
    std::string segundoApellido_;
    std::string ciudad_;
    std::string seccion_;
    std::string calle_;
    std::string nombres_;
    std::string localidad_;
    std::string estado_;
    std::string primerApellido_;
    std::string municipio_;
    std::string fechaNacimiento_;
    // Position counts in the hash: with sexo "H" (unit 72) and cic "", these two add 72 * 31 + 0 =
    // 2232, but with the texts swapped 0 * 31 + 72 = 72.
    std::string sexo_;
    std::string cic_;
};

using IneModelCompanion = foundation::RecordCompanion<IneModel>;

}  // namespace tarvo::camera

// Keeps each including source from instantiating the serializer implicitly; one source must hold
// the matching explicit instantiation, or linking fails. It stands outside tarvo::camera because
// an explicit instantiation must be in a namespace that encloses the template's own.
extern template class tarvo::foundation::RecordSerializer<tarvo::camera::IneModel>;
// The companion needs its own line, as instantiating the serializer doesn't instantiate it. This
// is the type that IneModelCompanion names.
extern template class tarvo::foundation::RecordCompanion<tarvo::camera::IneModel>;

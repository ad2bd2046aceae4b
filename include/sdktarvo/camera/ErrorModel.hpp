#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::camera {

// The OCR service's error answer. Its presence is told by the key "estatus" at the top level
// of the answer; all three keys are required. Immutable.
class SDKT_EXPORT ErrorModel {
  public:
    ErrorModel(std::string estatus, std::string mensaje, std::string codigoValidacion);

    const std::string& estatus() const { return estatus_; }
    const std::string& mensaje() const { return mensaje_; }
    const std::string& codigoValidacion() const { return codigoValidacion_; }

    const std::string& component1() const { return estatus_; }
    const std::string& component2() const { return mensaje_; }
    const std::string& component3() const { return codigoValidacion_; }
    ErrorModel copy(std::string estatus, std::string mensaje,
                    std::string codigoValidacion) const;

    // Every field equal as exact, case-sensitive text.
    bool operator==(const ErrorModel& other) const;
    // The fields folded by 31, each text hashed by the base-31 polynomial over its UTF-16 units.
    std::int32_t hashCode() const;
    // "ErrorModel(estatus=..., mensaje=..., codigoValidacion=...)", values as they are.
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    friend class foundation::RecordSerializer<ErrorModel>;
    ErrorModel() = default;  // for the reader only: the host gives all three fields

    std::string estatus_;
    std::string mensaje_;
    std::string codigoValidacion_;
};

using ErrorModelCompanion = foundation::RecordCompanion<ErrorModel>;

}  // namespace tarvo::camera

extern template class tarvo::foundation::RecordSerializer<tarvo::camera::ErrorModel>;
extern template class tarvo::foundation::RecordCompanion<tarvo::camera::ErrorModel>;

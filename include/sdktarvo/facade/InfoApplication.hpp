#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::facade {

// The catalogue's short answer for a micro-app that is already open: the instance it runs as.
// Immutable; "idOpen" is required.
class SDKT_EXPORT InfoApplication {
  public:
    explicit InfoApplication(std::string idOpen);

    const std::string& idOpen() const { return idOpen_; }
    const std::string& component1() const { return idOpen_; }
    InfoApplication copy(std::string idOpen) const;

    bool operator==(const InfoApplication& other) const;
    std::int32_t hashCode() const;
    // "InfoApplication(idOpen=...)".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    friend class foundation::RecordSerializer<InfoApplication>;
    InfoApplication() = default;  // for the reader only

    std::string idOpen_;
};

using InfoApplicationCompanion = foundation::RecordCompanion<InfoApplication>;

}  // namespace tarvo::facade

extern template class tarvo::foundation::RecordSerializer<tarvo::facade::InfoApplication>;
extern template class tarvo::foundation::RecordCompanion<tarvo::facade::InfoApplication>;

using SDKTInfoApplication = tarvo::facade::InfoApplication;
using SDKTInfoApplicationCompanion = tarvo::facade::InfoApplicationCompanion;

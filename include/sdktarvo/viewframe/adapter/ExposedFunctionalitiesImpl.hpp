#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"
#include "sdktarvo/foundation/TextMap.hpp"

namespace tarvo::viewframe {

// A functionality a micro-app offers to other micro-apps, with its named parameters in the
// order read. The members are its read/write properties, all optional in JSON. A value. One
// thread at a time.
struct SDKT_EXPORT ExposedFunctionalitiesImpl {
    ExposedFunctionalitiesImpl() = default;
    explicit ExposedFunctionalitiesImpl(std::string id, std::string description = {},
                                        foundation::TextMap parameters = {})
        : id(std::move(id)),
          description(std::move(description)),
          parameters(std::move(parameters)) {}

    std::string id;
    std::string description;
    foundation::TextMap parameters;

    bool operator==(const ExposedFunctionalitiesImpl& other) const;
    std::int32_t hashCode() const;
    // "ExposedFunctionalitiesImpl(id=..., description=..., parameters={b=5, a=3})".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();
};

using ExposedFunctionalities = ExposedFunctionalitiesImpl;
using ExposedFunctionalitiesImplCompanion = foundation::RecordCompanion<ExposedFunctionalitiesImpl>;

}  // namespace tarvo::viewframe

extern template class tarvo::foundation::RecordSerializer<
    tarvo::viewframe::ExposedFunctionalitiesImpl>;
extern template class tarvo::foundation::RecordCompanion<
    tarvo::viewframe::ExposedFunctionalitiesImpl>;

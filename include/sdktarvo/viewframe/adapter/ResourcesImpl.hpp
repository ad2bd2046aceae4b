#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::viewframe {

// A resource a micro-app may use, named by the bus topic that supplies its data. The members
// are its read/write properties, all optional in JSON ("", "" and false when absent). A value.
// One thread at a time.
struct SDKT_EXPORT ResourcesImpl {
    ResourcesImpl() = default;
    explicit ResourcesImpl(std::string resource, std::string data = {}, bool requiredLoad = false)
        : resource(std::move(resource)), data(std::move(data)), requiredLoad(requiredLoad) {}

    std::string resource;
    std::string data;
    bool requiredLoad = false;

    bool operator==(const ResourcesImpl& other) const;
    std::int32_t hashCode() const;
    // "ResourcesImpl(resource=..., data=..., requiredLoad=true)".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();
};

using Resources = ResourcesImpl;
using ResourcesImplCompanion = foundation::RecordCompanion<ResourcesImpl>;

}  // namespace tarvo::viewframe

extern template class tarvo::foundation::RecordSerializer<tarvo::viewframe::ResourcesImpl>;
extern template class tarvo::foundation::RecordCompanion<tarvo::viewframe::ResourcesImpl>;

/*
 * Lets code read and change a consumer-data record through a base reference: each accessor is pure
 * virtual, and the deriving class owns the storage.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdknubrik/nubrik/Export.hpp"

namespace nubrik {

// The four answer fields that a consumer-data answer carries.
class NUBRIK_EXPORT ModelCommon {
public:
    virtual ~ModelCommon() = default;

    virtual std::int64_t responseCode() const = 0;
    virtual void setResponseCode(std::int64_t value) = 0;
    // Returns a reference, so an implementation must hand back a stored optional, not a temporary.
    virtual const std::optional<std::string>& responseMessage() const = 0;
    virtual void setResponseMessage(std::optional<std::string> value) = 0;
    virtual const std::optional<std::string>& responseSubject() const = 0;
    virtual void setResponseSubject(std::optional<std::string> value) = 0;
    virtual const std::optional<std::int64_t>& messageType() const = 0;
    virtual void setMessageType(std::optional<std::int64_t> value) = 0;

protected:
    // Records copy as themselves, never through the interface.
    ModelCommon() = default;
    // Protected, so assigning through two ModelCommon references does not compile; it would copy
    // no field, since this base stores none.
    ModelCommon(const ModelCommon&) = default;
    ModelCommon(ModelCommon&&) = default;
    ModelCommon& operator=(const ModelCommon&) = default;
    ModelCommon& operator=(ModelCommon&&) = default;
};

}  // namespace nubrik

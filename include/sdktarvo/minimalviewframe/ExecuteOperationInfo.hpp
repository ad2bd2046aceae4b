#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::minimalviewframe {

// A native operation asked of the minimal frame's screen by its page: the operation's name
// and a parameter text that travels along (no operation reads it). Only "typeOperation" is
// required in JSON; "parameters" defaults to the empty text. Immutable.
class SDKT_EXPORT ExecuteOperationInfo {
  public:
    ExecuteOperationInfo(std::string typeOperation, std::string parameters);

    const std::string& typeOperation() const { return typeOperation_; }
    const std::string& parameters() const { return parameters_; }

    const std::string& component1() const { return typeOperation_; }
    const std::string& component2() const { return parameters_; }
    ExecuteOperationInfo copy(std::string typeOperation, std::string parameters) const;

    // Both fields equal as exact, case-sensitive text.
    bool operator==(const ExecuteOperationInfo& other) const;
    // 31 × hash(typeOperation) + hash(parameters), each text hashed by the base-31 polynomial
    // over its UTF-16 units.
    std::int32_t hashCode() const;
    // "ExecuteOperationInfo(typeOperation=..., parameters=...)", values as they are.
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    friend class foundation::RecordSerializer<ExecuteOperationInfo>;
    ExecuteOperationInfo() = default;  // for the reader only

    std::string typeOperation_;
    std::string parameters_;
};

using ExecuteOperationInfoCompanion = foundation::RecordCompanion<ExecuteOperationInfo>;

}  // namespace tarvo::minimalviewframe

extern template class tarvo::foundation::RecordSerializer<
    tarvo::minimalviewframe::ExecuteOperationInfo>;
extern template class tarvo::foundation::RecordCompanion<
    tarvo::minimalviewframe::ExecuteOperationInfo>;

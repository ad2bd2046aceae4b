#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::facade {

// The catalogue's answer for a micro-front: whether it may be shown, the page to load and its
// payment-service configuration. Immutable; all three keys are required.
class SDKT_EXPORT MicroFrontInfo {
  public:
    MicroFrontInfo(bool status, std::string url, std::string data);

    bool status() const { return status_; }
    const std::string& url() const { return url_; }
    const std::string& data() const { return data_; }

    bool component1() const { return status_; }
    const std::string& component2() const { return url_; }
    const std::string& component3() const { return data_; }
    MicroFrontInfo copy(bool status, std::string url, std::string data) const;

    bool operator==(const MicroFrontInfo& other) const;
    std::int32_t hashCode() const;
    // "MicroFrontInfo(status=..., url=..., data=...)".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    friend class foundation::RecordSerializer<MicroFrontInfo>;
    MicroFrontInfo() = default;  // for the reader only

    bool status_ = false;
    std::string url_;
    std::string data_;
};

using MicroFrontInfoCompanion = foundation::RecordCompanion<MicroFrontInfo>;

}  // namespace tarvo::facade

extern template class tarvo::foundation::RecordSerializer<tarvo::facade::MicroFrontInfo>;
extern template class tarvo::foundation::RecordCompanion<tarvo::facade::MicroFrontInfo>;

using SDKTMicroFrontInfo = tarvo::facade::MicroFrontInfo;
using SDKTMicroFrontInfoCompanion = tarvo::facade::MicroFrontInfoCompanion;

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The field table of a document to validate against a remote validator configuration, shared
// by the page's arguments and the request published on "externalValidation", which differ only
// in their names. Both keys may be left out; the document is JSON carried as text.
template <class R>
struct ExternalValidationRecord : record::Value<R> {
    std::optional<std::string> configId;
    std::optional<std::string> json;

    ExternalValidationRecord() = default;
    ExternalValidationRecord(std::optional<std::string> configId, std::optional<std::string> json)
        : configId(std::move(configId)), json(std::move(json)) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using E = ExternalValidationRecord;
        return record::fields(serialName, record::optional("configId", &E::configId),
                              record::optional("json", &E::json));
    }
};

}  // namespace tarvo::minimalviewframe

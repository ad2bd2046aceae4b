#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// The QR gateway's answer: whether it produced the code, and the code as text. The message,
// code and time stamp are carried but not used.
struct QRResponseChild : record::Identity<QRResponseChild> {
    std::optional<std::string> payload;
    bool success = false;
    std::optional<std::string> msg;
    std::int32_t code = 0;
    std::int32_t timestamp = 0;

    static constexpr auto fields() {
        using record::optional;
        using record::required;
        return record::fields("com.orvalis.microapps.corefunctionality.model.QRResponseChild",
                              optional("payload", &QRResponseChild::payload),
                              required("success", &QRResponseChild::success),
                              optional("msg", &QRResponseChild::msg),
                              required("code", &QRResponseChild::code),
                              required("timestamp", &QRResponseChild::timestamp));
    }
};

}  // namespace tarvo::corefunctionality

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::corefunctionality {

namespace record = foundation::record;

// What the QR gateway is asked to render. The values are the gateway's business and pass
// through unchanged; a missing "logo" reads as "", an explicit null leaves it absent.
struct QRRequestChild : record::Identity<QRRequestChild> {
    std::string content;
    std::string format;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string darkColor;
    std::string backgroundColor;
    std::optional<std::string> logo = "";

    static constexpr auto fields() {
        using record::optional;
        using record::required;
        return record::fields("com.orvalis.microapps.corefunctionality.model.QRRequestChild",
                              required("content", &QRRequestChild::content),
                              required("format", &QRRequestChild::format),
                              required("width", &QRRequestChild::width),
                              required("height", &QRRequestChild::height),
                              required("darkColor", &QRRequestChild::darkColor),
                              required("backgroundColor", &QRRequestChild::backgroundColor),
                              optional("logo", &QRRequestChild::logo));
    }
};

}  // namespace tarvo::corefunctionality

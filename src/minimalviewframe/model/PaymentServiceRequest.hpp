#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// A payment-service call of the page: its argument text and operation id. Nothing publishes
// it: "PAYMENT_SERVICE" carries the page's argument text unchanged.
struct PaymentServiceRequest : record::Value<PaymentServiceRequest> {
    std::string args;
    std::string operationId;

    PaymentServiceRequest() = default;
    PaymentServiceRequest(std::string args, std::string operationId)
        : args(std::move(args)), operationId(std::move(operationId)) {}

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.minimalviewframe.model.PaymentServiceRequest",
                              record::required("args", &PaymentServiceRequest::args),
                              record::required("operationId", &PaymentServiceRequest::operationId));
    }
};

}  // namespace tarvo::minimalviewframe

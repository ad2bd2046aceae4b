#pragma once

#include "minimalviewframe/model/PaymentRecord.hpp"

namespace tarvo::minimalviewframe {

// A payment the host is asked to take, published on "payment" (served by the host).
struct PaymentRequest : PaymentRecord<PaymentRequest> {
    using PaymentRecord::PaymentRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.PaymentRequest");
    }
};

}  // namespace tarvo::minimalviewframe

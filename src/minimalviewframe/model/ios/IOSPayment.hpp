#pragma once

#include "minimalviewframe/model/PaymentRecord.hpp"

namespace tarvo::minimalviewframe {

// The arguments of the page's "payment".
struct IOSPayment : PaymentRecord<IOSPayment> {
    using PaymentRecord::PaymentRecord;

    static constexpr auto fields() {
        return declare("com.orvalis.microapps.minimalviewframe.model.ios.IOSPayment");
    }
};

}  // namespace tarvo::minimalviewframe

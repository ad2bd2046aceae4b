#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The field table of a payment the page asks the host to take, shared by the page's arguments
// and the request the bridge publishes on "payment", which differ only in their names. The
// amount stays text exactly as the page wrote it.
template <class R>
struct PaymentRecord : record::Value<R> {
    std::string transactionId;
    std::string amount;
    std::optional<std::string> reference;
    std::optional<std::string> refNumber;
    std::optional<std::string> paymentConcept;  // "concept", a keyword here
    std::string merchantId;

    PaymentRecord() = default;
    PaymentRecord(std::string transactionId, std::string amount,
                  std::optional<std::string> reference, std::optional<std::string> refNumber,
                  std::optional<std::string> paymentConcept, std::string merchantId)
        : transactionId(std::move(transactionId)),
          amount(std::move(amount)),
          reference(std::move(reference)),
          refNumber(std::move(refNumber)),
          paymentConcept(std::move(paymentConcept)),
          merchantId(std::move(merchantId)) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using P = PaymentRecord;
        return record::fields(serialName, record::required("transactionId", &P::transactionId),
                              record::required("amount", &P::amount),
                              record::optional("reference", &P::reference),
                              record::optional("refNumber", &P::refNumber),
                              record::optional("concept", &P::paymentConcept),
                              record::required("merchantId", &P::merchantId));
    }
};

}  // namespace tarvo::minimalviewframe

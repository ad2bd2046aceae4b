/*
 * Defines the payment record: eight fields set by the constructor and described once in a table.
 * Equality, hash and text form go through the generic record helpers, and the explicit
 * instantiations at the end produce the serializer and companion code for this type here.
 */
#include "sdktarvo/facade/PaymentMAInfo.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"

namespace tarvo::facade {

namespace record = foundation::record;

// Six entries are required, and the last two, transactionNumber and paymentMethod, are optional. A
// new field needs an entry here as well as a place in the constructor and in copy.
constexpr auto PaymentMAInfo::fields() {
    return record::fields(
        "com.orvalis.microapps.facade.PaymentMAInfo",
        record::required("appId", &PaymentMAInfo::appId_),
        record::required("cardNumber", &PaymentMAInfo::cardNumber_),
        record::required("idCom", &PaymentMAInfo::idCom_),
        record::required("idGrp", &PaymentMAInfo::idGrp_),
        record::required("checkDigit", &PaymentMAInfo::checkDigit_),
        record::required("amount", &PaymentMAInfo::amount_),
        record::optional("transactionNumber", &PaymentMAInfo::transactionNumber_),
        record::optional("paymentMethod", &PaymentMAInfo::paymentMethod_));
}

// The first four parameters are all strings, so the compiler does not notice two of them swapped;
// callers must keep to this order.
PaymentMAInfo::PaymentMAInfo(std::string appId, std::string cardNumber, std::string idCom,
                             std::string idGrp, std::int32_t checkDigit, float amount,
                             std::int32_t transactionNumber, std::string paymentMethod)
    : appId_(std::move(appId)),
      cardNumber_(std::move(cardNumber)),
      idCom_(std::move(idCom)),
      idGrp_(std::move(idGrp)),
      checkDigit_(checkDigit),
      amount_(amount),
      transactionNumber_(transactionNumber),
      paymentMethod_(std::move(paymentMethod)) {}

PaymentMAInfo PaymentMAInfo::copy(std::string appId, std::string cardNumber, std::string idCom,
                                  std::string idGrp, std::int32_t checkDigit, float amount,
                                  std::int32_t transactionNumber,
                                  std::string paymentMethod) const {
    // Arguments go by position and must match the constructor's order. The strings are this call's
    // own copies, so moving them leaves the record untouched.
    return PaymentMAInfo(std::move(appId), std::move(cardNumber), std::move(idCom),
                         std::move(idGrp), checkDigit, amount, transactionNumber,
                         std::move(paymentMethod));
}

bool PaymentMAInfo::operator==(const PaymentMAInfo& other) const {
    return record::equal(*this, other);
}
std::int32_t PaymentMAInfo::hashCode() const { return record::hash(*this); }
std::string PaymentMAInfo::toString() const { return record::text(*this); }

}  // namespace tarvo::facade

template class tarvo::foundation::RecordSerializer<tarvo::facade::PaymentMAInfo>;
template class tarvo::foundation::RecordCompanion<tarvo::facade::PaymentMAInfo>;

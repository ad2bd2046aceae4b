#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::facade {

// A micro-app's payment in progress, as the host stores it (plain state under the payment's
// transaction id) before it reports the payment's outcome with `responsePaymentMA`. Its JSON
// form is what the recharge is sent: all eight keys in this order, defaults included. The
// payment method and the transaction number are filled in when the outcome is reported; the
// other fields travel unchanged, and `appId` names the page that hears of the outcome.
class SDKT_EXPORT PaymentMAInfo {
  public:
    PaymentMAInfo(std::string appId, std::string cardNumber, std::string idCom,
                  std::string idGrp, std::int32_t checkDigit, float amount,
                  std::int32_t transactionNumber, std::string paymentMethod);

    const std::string& appId() const { return appId_; }
    const std::string& cardNumber() const { return cardNumber_; }
    const std::string& idCom() const { return idCom_; }
    const std::string& idGrp() const { return idGrp_; }
    std::int32_t checkDigit() const { return checkDigit_; }
    float amount() const { return amount_; }
    std::int32_t transactionNumber() const { return transactionNumber_; }
    void setTransactionNumber(std::int32_t value) { transactionNumber_ = value; }
    const std::string& paymentMethod() const { return paymentMethod_; }
    void setPaymentMethod(std::string value) { paymentMethod_ = std::move(value); }

    const std::string& component1() const { return appId_; }
    const std::string& component2() const { return cardNumber_; }
    const std::string& component3() const { return idCom_; }
    const std::string& component4() const { return idGrp_; }
    std::int32_t component5() const { return checkDigit_; }
    float component6() const { return amount_; }
    std::int32_t component7() const { return transactionNumber_; }
    const std::string& component8() const { return paymentMethod_; }
    PaymentMAInfo copy(std::string appId, std::string cardNumber, std::string idCom,
                       std::string idGrp, std::int32_t checkDigit, float amount,
                       std::int32_t transactionNumber, std::string paymentMethod) const;

    // Every field equal (texts as exact text, the amount by its bits).
    bool operator==(const PaymentMAInfo& other) const;
    std::int32_t hashCode() const;
    // "PaymentMAInfo(appId=..., cardNumber=..., ..., paymentMethod=...)". It shows the card
    // number, so it is for the host's own use and never goes into the library's log lines.
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    friend class foundation::RecordSerializer<PaymentMAInfo>;
    PaymentMAInfo() = default;  // for the reader only

    std::string appId_;
    std::string cardNumber_;
    std::string idCom_;
    std::string idGrp_;
    std::int32_t checkDigit_ = 0;
    float amount_ = 0.0F;
    std::int32_t transactionNumber_ = 0;
    std::string paymentMethod_;
};

using PaymentMAInfoCompanion = foundation::RecordCompanion<PaymentMAInfo>;

}  // namespace tarvo::facade

extern template class tarvo::foundation::RecordSerializer<tarvo::facade::PaymentMAInfo>;
extern template class tarvo::foundation::RecordCompanion<tarvo::facade::PaymentMAInfo>;

// The names the host knows the record and its companion by.
using SDKTPaymentMAInfo = tarvo::facade::PaymentMAInfo;
using SDKTPaymentMAInfoCompanion = tarvo::facade::PaymentMAInfoCompanion;

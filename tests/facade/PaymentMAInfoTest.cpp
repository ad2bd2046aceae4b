// The micro-app payment record as the host and the recharge see it: its JSON form both ways,
// the value members and the serializer reached through the companion.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdktarvo/facade/PaymentMAInfo.hpp"
#include "sdktarvo/foundation/Failure.hpp"

namespace tarvo::facade {
namespace {

using foundation::JsonReadMode;

// Shared by the tests of the file and const, so a test copies it before using a setter. Its last
// two values, 0 and "", are also what a record gets when the JSON leaves those keys out. 150.5 has
// an exact binary form, so comparing floats for equality holds.
const PaymentMAInfo kPayment("A1", "4111", "C7", "G2", 9, 150.5F, 0, "");

PaymentMAInfo read(const std::string& json) {
    return PaymentMAInfoCompanion::companion().serializer().read(json, JsonReadMode::Lenient);
}
std::string write(const PaymentMAInfo& payment) {
    return PaymentMAInfoCompanion::companion().serializer().write(payment);
}

// The two fields with defaults are written even while they hold them, so a reader finds eight keys
// in every case here.
TEST(PaymentMAInfoTest, WritesAllEightKeysInOrderWithDefaults) {
    EXPECT_EQ(write(kPayment),
              R"({"appId":"A1","cardNumber":"4111","idCom":"C7","idGrp":"G2","checkDigit":9,)"
              R"("amount":150.5,"transactionNumber":0,"paymentMethod":""})");
    PaymentMAInfo filled = kPayment;
    filled.setTransactionNumber(4217);
    filled.setPaymentMethod("tarjeta \"oro\"");
    EXPECT_EQ(write(filled),
              R"({"appId":"A1","cardNumber":"4111","idCom":"C7","idGrp":"G2","checkDigit":9,)"
              R"("amount":150.5,"transactionNumber":4217,"paymentMethod":"tarjeta \"oro\""})");
    // The way back restores the number and the quotes inside the payment method.
    EXPECT_EQ(read(write(filled)), filled);
}

// The first text also gives checkDigit as "9" in quotes, which must read as the number 9.
TEST(PaymentMAInfoTest, ReadsLenientlyAndNamesTheMissingKey) {
    // Extra keys are skipped; the two mutable fields may be left out.
    EXPECT_EQ(read(R"({"appId":"A1","extra":{"x":[1]},"cardNumber":"4111","idCom":"C7",)"
                   R"("idGrp":"G2","checkDigit":"9","amount":150.5})"),
              kPayment);
    // When the two optional keys are given, their values replace the defaults.
    EXPECT_EQ(read(R"({"appId":"A1","cardNumber":"4111","idCom":"C7","idGrp":"G2",)"
                   R"("checkDigit":9,"amount":150.5,"transactionNumber":12,"paymentMethod":"m"})"),
              kPayment.copy("A1", "4111", "C7", "G2", 9, 150.5F, 12, "m"));

    // messagePart is searched for within the message. An empty part is found in any text, so such
    // a row demands only that reading fails.
    struct Failing {
        const char* json;
        const char* messagePart;
    };
    // The first three rows each leave out one required key and expect its name in the message. The
    // others hold a check digit that is no number, and no text at all.
    const Failing failing[] = {
        {R"({"cardNumber":"4111","idCom":"C7","idGrp":"G2","checkDigit":9,"amount":1})",
         "'appId'"},
        {R"({"appId":"A1","cardNumber":"4111","idCom":"C7","idGrp":"G2","amount":1})",
         "'checkDigit'"},
        {R"({"appId":"A1","cardNumber":"4111","idCom":"C7","idGrp":"G2","checkDigit":9})",
         "'amount'"},
        {R"({"appId":"A1","cardNumber":"4111","idCom":"C7","idGrp":"G2","checkDigit":"x",)"
         R"("amount":1})",
         ""},
        {"", "Invalid JSON"},
    };
    for (const auto& f : failing) {
        // This marker stays if nothing is thrown. The comparison with it below is what catches a
        // successful read in the row with an empty messagePart. Exceptions other than Failure are
        // not caught here and fail the test themselves.
        std::string message = "<read>";
        try {
            read(f.json);
        } catch (const foundation::Failure& failure) {
            message = failure.messageOrNull();
        }
        EXPECT_NE(message, "<read>") << f.json;
        EXPECT_NE(message.find(f.messagePart), std::string::npos) << f.json << " -> " << message;
    }
}

TEST(PaymentMAInfoTest, ValueMembers) {
    EXPECT_EQ(kPayment.toString(),
              "PaymentMAInfo(appId=A1, cardNumber=4111, idCom=C7, idGrp=G2, checkDigit=9, "
              "amount=150.5, transactionNumber=0, paymentMethod=)");
    const PaymentMAInfo same("A1", "4111", "C7", "G2", 9, 150.5F, 0, "");
    EXPECT_EQ(same, kPayment);
    // Equal records must have equal hashes, also when they were built separately.
    EXPECT_EQ(same.hashCode(), kPayment.hashCode());
    PaymentMAInfo other = kPayment;
    other.setPaymentMethod("m");
    EXPECT_FALSE(other == kPayment);
    EXPECT_EQ(kPayment.component1(), "A1");
    // Components count from 1 and the descriptor's elements from 0, so the amount is component6
    // here and elements[5] below.
    EXPECT_EQ(kPayment.component6(), 150.5F);
    EXPECT_EQ(other.component8(), "m");

    const auto& descriptor = PaymentMAInfoCompanion::companion().serializer().descriptor();
    // Stops the test before the indexed reads below if the descriptor is shorter.
    ASSERT_EQ(descriptor.elements.size(), 8u);
    EXPECT_EQ(descriptor.elements[4].kind, "Int");
    EXPECT_EQ(descriptor.elements[5].kind, "Float");
    // The optional flags agree with the reader: a missing amount is a failure, a missing
    // transactionNumber is not.
    EXPECT_FALSE(descriptor.elements[5].optional);
    EXPECT_TRUE(descriptor.elements[6].optional);
    EXPECT_EQ(descriptor.elements[7].name, "paymentMethod");
}

}  // namespace
}  // namespace tarvo::facade

/*
 * Checks strict reading of the payment, external validation and map-opening argument records. The
 * cases tell apart three kinds of field: required and never null, optional with null as the
 * default, and required but allowed to be null. The value tests cover the payment and validation
 * records, whose equality follows their fields, while IOSOpenLocation is compared by identity.
 */
#include <gtest/gtest.h>

#include <string>

#include "../RecordChecks.hpp"
#include "minimalviewframe/model/ios/IOSExternalValidation.hpp"
#include "minimalviewframe/model/ios/IOSOpenLocation.hpp"
#include "minimalviewframe/model/ios/IOSOpenLocationInWaze.hpp"
#include "minimalviewframe/model/ios/IOSPayment.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::combinedHash;
using testing::expectReads;
using testing::expectValueSemantics;
using testing::In;
using testing::textHash;

TEST(PaymentArguments, StrictReading) {
    // The amount is a text, so a bare 100.50 keeps its trailing zero instead of becoming 100.5.
    // The keys reference, refNumber and concept may be left out and are then written as null. In
    // the last row amount and merchantId are missing too, but the unknown currency is reported
    // first, at 37, just past its value.
    expectReads<IOSPayment>({
        {R"({"transactionId":"t","amount":100.50,"merchantId":"m"})", In::Strict,
         R"({"transactionId":"t","amount":"100.50","reference":null,"refNumber":null,)"
         R"("concept":null,"merchantId":"m"})"},
        {R"({"transactionId":"t","amount":"1","reference":null,"concept":"c","merchantId":"m"})",
         In::Strict,
         R"({"transactionId":"t","amount":"1","reference":null,"refNumber":null,)"
         R"("concept":"c","merchantId":"m"})"},
        {R"({"transactionId":"t","amount":"1"})", In::Strict,
         "Field 'merchantId' is required, but it was missing"},
        {R"({"transactionId":"t"})", In::Strict, "Field 'amount' is required, but it was missing"},
        {R"({"transactionId":"t","currency":"MXN"})", In::Strict,
         "Invalid JSON at 37: Encountered an unknown key currency"},
    });
    // Both keys are optional, so an empty object is a valid read. The json field takes JSON only
    // as a quoted text; an object fails at offset 8, where it starts.
    expectReads<IOSExternalValidation>({
        {"{}", In::Strict, R"({"configId":null,"json":null})"},
        {R"({"configId":"c","json":"{\"a\":1}"})", In::Strict,
         R"({"configId":"c","json":"{\"a\":1}"})"},
        {R"({"json":{"a":1}})", In::Strict,
         "Invalid JSON at 8: Expected string or non-null literal"},
    });
}

TEST(PaymentArguments, ValueSemantics) {
    const auto payment =
        record::read<IOSPayment>(R"({"transactionId":"t","amount":"1","merchantId":"m"})");
    // The keys are reversed in the equal record, and only the amount differs in the unequal one.
    expectValueSemantics(
        payment, record::read<IOSPayment>(R"({"merchantId":"m","amount":"1","transactionId":"t"})"),
        record::read<IOSPayment>(R"({"transactionId":"t","amount":"2","merchantId":"m"})"));
    EXPECT_EQ(payment.toString(),
              "IOSPayment(transactionId=t, amount=1, reference=null, refNumber=null, concept=null, "
              "merchantId=m)");
    // The zeros stand for the three absent fields between amount and merchantId. They cannot be
    // dropped: each still multiplies the running hash by 31 before merchantId is added.
    EXPECT_EQ(payment.hashCode(),
              combinedHash({textHash("t"), textHash("1"), 0, 0, 0, textHash("m")}));
    const auto validation = record::read<IOSExternalValidation>(R"({"json":"[]"})");
    EXPECT_EQ(validation.toString(), "IOSExternalValidation(configId=null, json=[])");
    EXPECT_NE(validation, record::read<IOSExternalValidation>("{}"));
}

TEST(LocationArguments, RequiredKeysMayBeNullWhereAllowed) {
    // Holds the shared keys without braces, so each case can add its own travelmode, or none, and
    // then close the object.
    const std::string points = R"("appName":"GOOGLE_MAPS","originLatitude":"19.4",)"
                               R"("originLongitude":"-99.1","destinationLatitude":"19.5",)"
                               R"("destinationLongitude":"-99.2")";
    // The expected output up to its last key; it ends in a comma because travelmode is written
    // even when null.
    const std::string written =
        R"({"appName":"GOOGLE_MAPS","originLatitude":"19.4","originLongitude":"-99.1",)"
        R"("destinationLatitude":"19.5","destinationLongitude":"-99.2",)";
    // An explicit null satisfies travelmode, while leaving the key out fails. A null appName is
    // refused at offset 11 as it is read, before the other keys can be found missing.
    expectReads<IOSOpenLocation>({
        {"{" + points + R"(,"travelmode":null})", In::Strict, written + R"("travelmode":null})"},
        {"{" + points + R"(,"travelmode":"driving"})", In::Strict,
         written + R"("travelmode":"driving"})"},
        {"{" + points + "}", In::Strict, "Field 'travelmode' is required, but it was missing"},
        {"{}", In::Strict, "Field 'appName' is required, but it was missing"},
        {R"({"appName":null})", In::Strict,
         "Invalid JSON at 11: Expected string or non-null literal"},
    });
    // zoom is a whole number, bare or quoted, and is written back bare; 10.5 gives the outcome
    // "null", and a literal null fails at its own offset, 62. Unlike a field with a default, it
    // must be present. navigate is a text that must also be present but may be null.
    expectReads<IOSOpenLocationInWaze>({
        {R"({"latitude":"19.4","longitude":"-99.1","navigate":null,"zoom":10})", In::Strict,
         R"({"latitude":"19.4","longitude":"-99.1","navigate":null,"zoom":10})"},
        {R"({"latitude":"19.4","longitude":"-99.1","navigate":"yes","zoom":"10"})", In::Strict,
         R"({"latitude":"19.4","longitude":"-99.1","navigate":"yes","zoom":10})"},
        {R"({"latitude":"19.4","longitude":"-99.1","navigate":null,"zoom":10.5})", In::Strict,
         "null"},
        {R"({"latitude":"19.4","longitude":"-99.1","navigate":null,"zoom":null})", In::Strict,
         "Invalid JSON at 62: Expected string or non-null literal"},
        {R"({"latitude":"19.4","longitude":"-99.1","navigate":null})", In::Strict,
         "Field 'zoom' is required, but it was missing"},
        {R"({"latitude":"19.4","longitude":"-99.1","zoom":1})", In::Strict,
         "Field 'navigate' is required, but it was missing"},
    });
    const std::string args = "{" + points + R"(,"travelmode":null})";
    // Two reads of one text are unequal, since this record does not compare by its fields.
    EXPECT_NE(record::read<IOSOpenLocation>(args), record::read<IOSOpenLocation>(args));
}

}  // namespace
}  // namespace tarvo::minimalviewframe

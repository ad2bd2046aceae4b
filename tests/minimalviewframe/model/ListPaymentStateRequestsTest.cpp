/*
 * Checks the written JSON, the reading rules and the equality of the records for favourites,
 * recents, metadata, external validation, payments, transfer accounts and state answers. Exact
 * strings fix key order, explicit nulls and escaping, while the read tables show which fields are
 * required and which have defaults. Two kinds of record are told apart at the end: some compare by
 * value, others only by identity. The tests are independent of each other and build their own
 * objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordChecks.hpp"
#include "minimalviewframe/model/AddFavoritesRequest.hpp"
#include "minimalviewframe/model/AddMetadataRequest.hpp"
#include "minimalviewframe/model/AddRecentRequest.hpp"
#include "minimalviewframe/model/ExternalValidationRequest.hpp"
#include "minimalviewframe/model/GetFavoritesRequest.hpp"
#include "minimalviewframe/model/GetRecentRequest.hpp"
#include "minimalviewframe/model/MetadataQueryRequest.hpp"
#include "minimalviewframe/model/PaymentRequest.hpp"
#include "minimalviewframe/model/PaymentServiceRequest.hpp"
#include "minimalviewframe/model/RemoveFavoritesRequest.hpp"
#include "minimalviewframe/model/RemoveRecentRequest.hpp"
#include "minimalviewframe/model/StateResponseLocal.hpp"
#include "minimalviewframe/model/TransferAccountInfo.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::combinedHash;
using testing::expectReads;
using testing::expectValueSemantics;
using testing::In;
using testing::textHash;

// JSON given as an argument, such as {"k":1} for data or args, is ordinary text to these records
// and comes out quoted and escaped. Numbers are not adjusted either: a limit of -1 is written as
// -1. The payment amount is a text, which is why "100.50" keeps its final zero.
TEST(ListMetadataPaymentRequests, WrittenAsTheBridgeSendsThem) {
    const struct {
        std::string written;
        std::string expected;
    } cases[] = {
        {record::write(AddFavoritesRequest("u", "a", R"({"k":1})", "e1")),
         R"({"userId":"u","idApp":"a","data":"{\"k\":1}","id":"e1"})"},
        {record::write(AddRecentRequest("u", "a", "", "")),
         R"({"userId":"u","idApp":"a","data":"","id":""})"},
        // A limit of 0 (the page left it out) is still written.
        {record::write(GetFavoritesRequest("u", "a", 0)),
         R"({"userId":"u","idApp":"a","limit":0})"},
        {record::write(GetRecentRequest("u", "a", -1)), R"({"userId":"u","idApp":"a","limit":-1})"},
        {record::write(RemoveFavoritesRequest("u", "a", "e1")),
         R"({"userId":"u","idApp":"a","id":"e1"})"},
        {record::write(RemoveRecentRequest("u", "a", "e1")),
         R"({"userId":"u","idApp":"a","id":"e1"})"},
        // The page's JSON array text is passed on as a string, not as an array.
        {record::write(AddMetadataRequest("tags", R"(["a","b"])")),
         R"({"key":"tags","value":"[\"a\",\"b\"]"})"},
        {record::write(MetadataQueryRequest("tags")), R"({"key":"tags"})"},
        {record::write(MetadataQueryRequest(std::nullopt)), R"({"key":null})"},
        {record::write(ExternalValidationRequest()), R"({"configId":null,"json":null})"},
        {record::write(ExternalValidationRequest("cfg", R"({"a":1})")),
         R"({"configId":"cfg","json":"{\"a\":1}"})"},
        {record::write(
             PaymentRequest("t1", "100.50", std::nullopt, std::nullopt, std::nullopt, "m1")),
         R"({"transactionId":"t1","amount":"100.50","reference":null,"refNumber":null,)"
         R"("concept":null,"merchantId":"m1"})"},
        {record::write(PaymentServiceRequest(R"({"x":1})", "op-1")),
         R"({"args":"{\"x\":1}","operationId":"op-1"})"},
        {record::write(TransferAccountInfo(true, "52", "5512345678", false)),
         R"({"sucess":true,"countryCode":"52","mnd":"5512345678","hasTransferAccount":false})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(ListMetadataPaymentRequests, ReadWithTheirOwnRules) {
    // The first missing field in declared order is reported, so data is named although id is
    // absent too.
    expectReads<AddFavoritesRequest>({
        {R"({"userId":"u","idApp":"a"})", In::Both, "Field 'data' is required, but it was missing"},
    });
    // An absent limit reads as 0 and is then written out, so the result has a key that the input
    // lacked.
    expectReads<GetRecentRequest>({
        {R"({"idApp":"a","userId":"u"})", In::Both, R"({"userId":"u","idApp":"a","limit":0})"},
    });
    // Required although it may hold no value.
    expectReads<MetadataQueryRequest>({
        {R"({})", In::Both, "Field 'key' is required, but it was missing"},
        {R"({"key":null})", In::Both, R"({"key":null})"},
    });
    // Unlike the metadata query's key, both fields here may be absent, and absent ends up the same
    // as null.
    expectReads<ExternalValidationRequest>({
        {R"({})", In::Both, R"({"configId":null,"json":null})"},
    });
    expectReads<PaymentRequest>({
        {R"({"transactionId":"t"})", In::Both, "Field 'amount' is required, but it was missing"},
    });
    // Booleans are accepted quoted or bare and in other letter case, even in strict mode: "TRUE"
    // and False come back as true and false. The keys sucess and mnd must be spelled exactly like
    // this on both sides.
    expectReads<TransferAccountInfo>({
        {R"({"sucess":"TRUE","countryCode":"52","mnd":"55","hasTransferAccount":False})",
         In::Strict, R"({"sucess":true,"countryCode":"52","mnd":"55","hasTransferAccount":false})"},
        {R"({"sucess":true,"countryCode":"52","mnd":"55"})", In::Strict,
         "Field 'hasTransferAccount' is required, but it was missing"},
    });
}

TEST(StateResponseLocal, ReadsTheStateAnswerStrictly) {
    // Strict mode refuses unknown keys but not duplicates: the later data replaces the earlier
    // one. Offsets count from zero. In the extra row, 30 is the closing brace after the unknown
    // value, while in the null row 17 is the start of the null itself.
    expectReads<StateResponseLocal>({
        {R"({"data":"d","id":"i"})", In::Strict, R"({"id":"i","data":"d"})"},
        {R"({"id":"i","data":"first","data":"second"})", In::Strict,
         R"({"id":"i","data":"second"})"},
        {R"({"id":"i"})", In::Strict, "Field 'data' is required, but it was missing"},
        {R"({})", In::Strict, "Field 'id' is required, but it was missing"},
        {R"({"id":"i","data":"d","extra":1})", In::Strict,
         "Invalid JSON at 30: Encountered an unknown key extra"},
        {R"({"id":"i","data":null})", In::Strict,
         "Invalid JSON at 17: Expected string or non-null literal"},
    });
    const auto state = record::read<StateResponseLocal>(R"({"id":"i","data":"d"})");
    EXPECT_EQ(state.toString(), "StateResponseLocal(id=i, data=d)");
}

// Which kind a record is matters when it is compared or used as a key: value records match a
// separately built twin, plain ones do not.
TEST(ListMetadataPaymentRequests, DataRecordsByValuePlainRecordsByIdentity) {
    const PaymentRequest payment("t1", "100", std::nullopt, std::nullopt, std::nullopt, "m1");
    // The third payment differs only in reference, "r" against null, so an absent optional must
    // not compare equal to a present one.
    expectValueSemantics(
        payment, PaymentRequest("t1", "100", std::nullopt, std::nullopt, std::nullopt, "m1"),
        PaymentRequest("t1", "100", "r", std::nullopt, std::nullopt, "m1"));
    EXPECT_EQ(payment.toString(),
              "PaymentRequest(transactionId=t1, amount=100, reference=null, refNumber=null, "
              "concept=null, merchantId=m1)");
    // The three absent fields each contribute 0 at their own position between amount and
    // merchantId.
    EXPECT_EQ(payment.hashCode(),
              combinedHash({textHash("t1"), textHash("100"), 0, 0, 0, textHash("m1")}));
    expectValueSemantics(ExternalValidationRequest("c", "j"), ExternalValidationRequest("c", "j"),
                         ExternalValidationRequest("c", std::nullopt));
    EXPECT_EQ(ExternalValidationRequest().toString(),
              "ExternalValidationRequest(configId=null, json=null)");
    EXPECT_EQ(TransferAccountInfo(true, "52", "55", false).toString(),
              "TransferAccountInfo(sucess=true, countryCode=52, mnd=55, hasTransferAccount=false)");
    // Only the last flag differs, so hasTransferAccount has to take part in the comparison.
    expectValueSemantics(TransferAccountInfo(true, "52", "55", false),
                         TransferAccountInfo(true, "52", "55", false),
                         TransferAccountInfo(true, "52", "55", true));
    EXPECT_EQ(PaymentServiceRequest("{}", "7").toString(),
              "PaymentServiceRequest(args={}, operationId=7)");

    // Plain records: equal only to themselves, whatever their fields.
    const AddFavoritesRequest favourite("u", "a", "d", "i");
    // Comparing the object with itself covers the one case in which a plain record is equal.
    EXPECT_EQ(favourite, favourite);
    EXPECT_NE(favourite, AddFavoritesRequest("u", "a", "d", "i"));
    // Both sides are separate temporaries alive at the same time, so they have different
    // identities despite equal fields. Giving these records value equality would break these
    // checks.
    EXPECT_NE(RemoveFavoritesRequest("u", "a", "i"), RemoveFavoritesRequest("u", "a", "i"));
    EXPECT_NE(GetFavoritesRequest("u", "a", 1), GetFavoritesRequest("u", "a", 1));
}

}  // namespace
}  // namespace tarvo::minimalviewframe

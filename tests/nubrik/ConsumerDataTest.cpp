/*
 * Checks how consumer data records are filled from JSON and from plain arguments, and that a
 * second, smaller model keeps what it is given. A record is turned into a list of "name=value"
 * texts, so one comparison covers all its fields and a mismatch shows which one is off. The
 * decoding cases are rows of a table: each gives a JSON text and either the failure it must raise
 * or the few fields that differ from a shared list of defaults. The remaining tests cover copies
 * and access through the base type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nubrik/DecodingTestSupport.hpp"
#include "nubrik/decoding/JsonDecoder.hpp"
#include "nubrik/otp/model/GetConsumerDataModel.hpp"
#include "nubrik/otp/model/ValidateOTPModel.hpp"

namespace nubrik {
namespace {

using testing::kindAndKeyOf;

// The quotes keep an empty text, shown as "", apart from a missing one, shown as absent, and the
// text "12" apart from the number 12.
std::string show(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "absent";
}
// A missing number and the default -1 print differently, which the rows on lenient integers depend
// on.
std::string show(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : "absent";
}

// Every field in declaration order, as "name=value".
std::vector<std::string> fieldsOf(const GetConsumerDataModel& m) {
    // The order here must match kDistinct and the defaults list below, because the vectors are
    // compared position by position. A new field has to be added at the same place in all three.
    return {
        "responseCode=" + std::to_string(m.responseCode()),
        "responseMessage=" + show(m.responseMessage()),
        "responseSubject=" + show(m.responseSubject()),
        "messageType=" + show(m.messageType()),
        "anonymousBank=" + show(m.anonymousBank()),
        "bankId=" + show(m.bankId()),
        "accountNumber=" + show(m.accountNumber()),
        "clabe=" + show(m.clabe()),
        "code=" + show(m.code()),
        "consumerKey=" + show(m.consumerKey()),
        "flujoRegistro=" + show(m.flujoRegistro()),
        "ivrPhoneNumber=" + show(m.ivrPhoneNumber()),
        "longitudOtp=" + show(m.longitudOtp()),
        "message=" + show(m.message()),
        "otp=" + show(m.otp()),
        "otpTimer=" + show(m.otpTimer()),
        "pinIndicator=" + show(m.pinIndicator()),
        "timeStamp=" + show(m.timeStamp()),
        "transId=" + show(m.transId()),
        "urlRegistro=" + show(m.urlRegistro()),
        "cardNumber=" + show(m.cardNumber()),
    };
}

// Decoding errors pass straight through to the caller, which is how the failing rows reach
// kindAndKeyOf.
GetConsumerDataModel read(const std::string& json) {
    return GetConsumerDataModel(JsonDecoder(json));
}

// Each field holds a value of its own, so a field read from or stored under another's key shows.
const std::vector<std::string> kDistinct = {
    "responseCode=1",       "responseMessage=\"rm\"", "responseSubject=\"rs\"",
    "messageType=4",        "anonymousBank=\"ab\"",   "bankId=\"bi\"",
    "accountNumber=\"an\"", "clabe=\"cl\"",           "code=9",
    "consumerKey=\"ck\"",   "flujoRegistro=11",       "ivrPhoneNumber=\"ip\"",
    "longitudOtp=13",       "message=\"me\"",         "otp=\"ot\"",
    "otpTimer=\"tm\"",      "pinIndicator=17",        "timeStamp=\"ts\"",
    "transId=\"ti\"",       "urlRegistro=\"ur\"",     "cardNumber=\"cn\"",
};

TEST(GetConsumerDataModel, EachKeyFillsItsOwnFieldAndTheConstructorsAgree) {
    // The keys stand in the reverse of declaration order, so a decoder that went by position
    // instead of by key would not produce kDistinct. The integers equal their field's position in
    // the list, such as 9 for code and 17 for pinIndicator.
    const auto decoded = read(R"({
        "cardNumber":"cn", "urlRegistro":"ur", "transId":"ti", "timeStamp":"ts",
        "pinIndicator":17, "otpTimer":"tm", "otp":"ot", "message":"me", "longitudOtp":13,
        "ivrPhoneNumber":"ip", "flujoRegistro":11, "consumerKey":"ck", "code":9, "clabe":"cl",
        "accountNumber":"an", "bankId":"bi", "anonymousBank":"ab", "messageType":4,
        "responseSubject":"rs", "responseMessage":"rm", "responseCode":1})");
    EXPECT_EQ(fieldsOf(decoded), kDistinct);

    // The arguments are positional and many neighbours are texts, so two swapped ones would still
    // compile; the distinct values make such a swap visible.
    const GetConsumerDataModel built(1, "rm", "rs", 4, "ab", "bi", "an", "cl", 9, "ck", 11, "ip",
                                     13, "me", "ot", "tm", 17, "ts", "ti", "ur", "cn");
    EXPECT_EQ(fieldsOf(built), kDistinct);

    // Setters on the copy must leave the source as it was, so built is compared with kDistinct
    // again after both changes.
    GetConsumerDataModel copy = built;
    copy.setBankId(std::nullopt);
    copy.setCode(-5);
    EXPECT_EQ(fieldsOf(built), kDistinct);
    EXPECT_EQ(show(copy.bankId()) + " " + show(copy.code()), "absent -5");
}

TEST(GetConsumerDataModel, ReadsEachKeyByItsRule) {
    // Where a row holds two bad fields, the expected key is the one read first, so these rows pin
    // the reading order: with both bankId and consumerKey wrong, consumerKey is reported. Failures
    // at the top level have no key, hence the trailing space after NotAnObject. The code value
    // 9223372036854775808 is one more than a signed 64-bit integer can hold, and it reads as
    // absent.
    const struct {
        const char* name;
        std::string json;
        // Either the failure ("<kind> <key>") or the fields that differ from the defaults.
        std::string failure;
        // Entries use the format of fieldsOf, and an empty list means that the record equals the
        // defaults.
        std::vector<std::string> changed;
    } cases[] = {
        {"responseCode alone gives every default", R"({"responseCode":0})", "", {}},
        {"empty object", "{}", "KeyMissing responseCode", {}},
        {"responseCode null", R"({"responseCode":null})", "ValueNull responseCode", {}},
        {"responseCode as digits", R"({"responseCode":"12"})", "TypeMismatch responseCode", {}},
        {"code as digits is absent, and reading goes on",
         R"({"responseCode":0, "code":"12", "cardNumber":"c"})",
         "",
         {"code=absent", "cardNumber=\"c\""}},
        {"code null is -1", R"({"responseCode":0, "code":null})", "", {}},
        {"every lenient integer unreadable",
         R"({"responseCode":0, "messageType":1.5, "flujoRegistro":true, "longitudOtp":[],
             "pinIndicator":{}, "code":9223372036854775808})",
         "",
         {"messageType=absent", "code=absent", "flujoRegistro=absent", "longitudOtp=absent",
          "pinIndicator=absent"}},
        {"clabe and accountNumber as numbers are absent",
         R"({"responseCode":0, "clabe":12, "accountNumber":false})", "", {}},
        {"bankId as a number fails", R"({"responseCode":0, "bankId":12})",
         "TypeMismatch bankId", {}},
        {"consumerKey is read before bankId", R"({"responseCode":0, "bankId":1, "consumerKey":2})",
         "TypeMismatch consumerKey", {}},
        {"otpTimer is read before otp", R"({"responseCode":0, "otp":1, "otpTimer":2})",
         "TypeMismatch otpTimer", {}},
        {"message is read before ivrPhoneNumber",
         R"({"responseCode":0, "ivrPhoneNumber":1, "message":2})", "TypeMismatch message", {}},
        {"responseSubject null is empty, responseMessage null absent",
         R"({"responseCode":0, "responseSubject":null, "responseMessage":null})", "", {}},
        {"texts and integers as given",
         R"({"responseCode":-7, "responseMessage":"", "otp":"0042", "pinIndicator":0})",
         "",
         {"responseCode=-7", "responseMessage=\"\"", "otp=\"0042\"", "pinIndicator=0"}},
        {"another case and extra keys are ignored",
         R"({"responseCode":3, "BankId":1, "Otp":"x", "extra":[1, {"bankId":2}]})",
         "",
         {"responseCode=3"}},
        {"responseCode only in another case", R"({"ResponseCode":3})", "KeyMissing responseCode",
         {}},
        {"a list at the top", R"([{"responseCode":0}])", "NotAnObject ", {}},
        {"a text at the top", R"("responseCode")", "NotAnObject ", {}},
    };
    // What a record holds when responseCode is the only key. Missing integers become -1, whereas
    // unreadable ones become absent. Missing texts split in two: some stay absent, such as bankId
    // and clabe, and others become empty, such as otp and cardNumber.
    const std::vector<std::string> defaults = {
        "responseCode=0",       "responseMessage=absent", "responseSubject=\"\"",
        "messageType=-1",       "anonymousBank=absent",   "bankId=absent",
        "accountNumber=absent", "clabe=absent",           "code=-1",
        "consumerKey=\"\"",     "flujoRegistro=-1",       "ivrPhoneNumber=\"\"",
        "longitudOtp=-1",       "message=absent",         "otp=\"\"",
        "otpTimer=\"\"",        "pinIndicator=-1",        "timeStamp=\"\"",
        "transId=\"\"",         "urlRegistro=\"\"",       "cardNumber=\"\"",
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failing row yields no record to compare, so the loop moves on once the kind and key
        // have matched.
        if (!c.failure.empty()) {
            EXPECT_EQ(kindAndKeyOf([&] { read(c.json); }), c.failure);
            continue;
        }
        std::vector<std::string> expected = defaults;
        for (const auto& change : c.changed) {
            // The equals sign stays in the prefix so that one name cannot match a longer one: for
            // otp="0042" the prefix is "otp=", which leaves otpTimer alone, and "message=" would
            // likewise not match messageType.
            const auto name = change.substr(0, change.find('=') + 1);
            for (auto& field : expected) {
                if (field.starts_with(name)) field = change;
            }
        }
        // The whole list is compared, so a row also proves that the fields it does not mention
        // kept their defaults.
        EXPECT_EQ(fieldsOf(read(c.json)), expected);
    }
}

TEST(GetConsumerDataModel, TheCommonFieldsAreTheRecordsOwn) {
    GetConsumerDataModel record = read(R"({"responseCode":5, "messageType":2})");
    // A reference to the base part, not a copy. If the record kept a second set of these fields, a
    // write through one name would not show through the other, so the checks write from both
    // sides.
    ModelCommon& common = record;

    common.setMessageType(8);
    EXPECT_EQ(record.messageType(), 8);
    record.setMessageType(std::nullopt);
    EXPECT_EQ(common.messageType(), std::nullopt);

    common.setResponseCode(6);
    common.setResponseSubject("s");
    EXPECT_EQ(record.responseCode(), 6);
    EXPECT_EQ(record.responseSubject(), "s");
}

// Here responseCode is a text, so "00" keeps both zeros. The three shown values are joined without
// a separator, and the quotes still tell a given text from an absent one.
TEST(ValidateOTPModel, StartsAbsentOrHoldsWhatItWasGiven) {
    const ValidateOTPModel empty;
    EXPECT_EQ(show(empty.responseCode()) + show(empty.responseMessage()) + show(empty.url()),
              "absentabsentabsent");
    const ValidateOTPModel given("00", std::nullopt, "https://x");
    EXPECT_EQ(show(given.responseCode()) + show(given.responseMessage()) + show(given.url()),
              "\"00\"absent\"https://x\"");
}

}  // namespace
}  // namespace nubrik

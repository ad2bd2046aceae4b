// The facade's host records as the host sees them through the exported header: lenient and
// strict reading with the missing-key messages, the written form, text form, equality, hash
// and copying.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/text/TextHash.hpp"
#include "foundation/ReadFailure.hpp"
#include "sdktarvo/foundation/Failure.hpp"
#include "sdktarvo/facade/InfoApplication.hpp"
#include "sdktarvo/facade/MicroFrontInfo.hpp"
#include "sdktarvo/facade/UserInfo.hpp"

namespace tarvo::facade {
namespace {

using foundation::JsonReadMode;
using tarvo::testing::failureOf;

// R cannot be deduced from the text, so callers name the record type, and RecordCompanion finds
// its serializer. Reading is lenient unless a test asks for Strict.
template <class R>
R read(const std::string& json, JsonReadMode mode = JsonReadMode::Lenient) {
    return foundation::RecordCompanion<R>::companion().serializer().read(json, mode);
}
template <class R>
std::string write(const R& value) {
    return foundation::RecordCompanion<R>::companion().serializer().write(value);
}

TEST(FacadeRecordsTest, LenientReadsSkipUndeclaredKeysAndNameTheFirstMissingOne) {
    // The keys come in another order than the fields, and "groups" holds a nested array that must
    // be skipped whole for the reader to end in the right place.
    EXPECT_EQ(read<UserInfo>(R"({"email":"a@b.c","sub":"s-1","phone_number":"+525500",)"
                             R"("username":"demo.user","groups":[{"x":1}]})"),
              UserInfo("s-1", "+525500", "demo.user"));
    EXPECT_EQ(read<InfoApplication>(R"({"status":true,"idOpen":"open-7"})"),
              InfoApplication("open-7"));
    // A quoted boolean is accepted whatever its case, so "TRUE" reads as true.
    EXPECT_EQ(read<MicroFrontInfo>(R"({"status":"TRUE","url":"https://mf.test/a","data":"{}","x":0})"),
              MicroFrontInfo(true, "https://mf.test/a", "{}"));
    // A text such as "yes" reads as false instead of failing. The empty url and data count as
    // present, so neither is reported as missing.
    EXPECT_FALSE(read<MicroFrontInfo>(R"({"status":"yes","url":"","data":""})").status());

    struct Failing {
        const char* name;
        std::function<void()> read;
        std::string message;
    };
    // The messages are compared whole. "{}" lacks all three keys of the user and must name 'sub',
    // the first one declared, not a list of them.
    const Failing failing[] = {
        {"user info without phone",
         [] { read<UserInfo>(R"({"sub":"s","username":"u"})"); },
         "Field 'phone_number' is required, but it was missing"},
        {"user info empty", [] { read<UserInfo>("{}"); },
         "Field 'sub' is required, but it was missing"},
        {"short answer without idOpen", [] { read<InfoApplication>(R"({"status":false})"); },
         "Field 'idOpen' is required, but it was missing"},
        {"micro-front without data",
         [] { read<MicroFrontInfo>(R"({"status":true,"url":"u"})"); },
         "Field 'data' is required, but it was missing"},
        {"micro-front without status", [] { read<MicroFrontInfo>(R"({"url":"u","data":"d"})"); },
         "Field 'status' is required, but it was missing"},
    };
    for (const auto& c : failing) EXPECT_EQ(failureOf(c.read), c.message) << c.name;
    // Not a JSON object at all, and an undeclared key under the strict reader.
    EXPECT_NE(failureOf([] { read<InfoApplication>("already open"); }).find("Invalid JSON"),
              std::string::npos);
    // idOpen is there, so the extra key "x" alone causes the failure; the lenient reads above skip
    // such keys. Only part of the message is compared.
    EXPECT_NE(failureOf([] { read<InfoApplication>(R"({"idOpen":"a","x":1})", JsonReadMode::Strict); })
                  .find("Invalid JSON"),
              std::string::npos);
}

TEST(FacadeRecordsTest, WrittenFormCarriesEveryKeyEscapedAndReadsBack) {
    // One field for each case of writing: a quote to escape, an empty text that must still be
    // written, and a backslash to double.
    const UserInfo user("s\"1", "", "ana\\b");
    EXPECT_EQ(write(user), R"({"sub":"s\"1","phone_number":"","username":"ana\\b"})");
    // The strict reader accepts the written form, so it holds no undeclared key, and the escapes
    // turn back into the same characters.
    EXPECT_EQ(read<UserInfo>(write(user), JsonReadMode::Strict), user);
    EXPECT_EQ(write(MicroFrontInfo(false, "u", "")), R"({"status":false,"url":"u","data":""})");
    EXPECT_EQ(write(InfoApplication("")), R"({"idOpen":""})");
}

TEST(FacadeRecordsTest, ValueSemantics) {
    const UserInfo user("s", "p", "u");
    // The text form shows the names of the JSON keys, phone_number included, and puts the values
    // in without quotes.
    EXPECT_EQ(user.toString(), "UserInfo(sub=s, phone_number=p, username=u)");
    EXPECT_EQ(MicroFrontInfo(true, "u", "d").toString(), "MicroFrontInfo(status=true, url=u, data=d)");
    EXPECT_EQ(InfoApplication("x").toString(), "InfoApplication(idOpen=x)");

    const auto h = [](const std::string& s) { return foundation::text::textHash(s); };
    // The hash folds the fields in declared order, multiplying by 31 before each further one:
    // (h(s) * 31 + h(p)) * 31 + h(u). The sum is done unsigned because it may pass 32 bits, where
    // unsigned arithmetic wraps and signed overflow is undefined.
    const std::uint32_t folded =
        (static_cast<std::uint32_t>(h("s")) * 31u + static_cast<std::uint32_t>(h("p"))) * 31u +
        static_cast<std::uint32_t>(h("u"));
    EXPECT_EQ(user.hashCode(), static_cast<std::int32_t>(folded));

    EXPECT_EQ(user.copy("s", "p", "u"), user);
    // Equality respects case: "U" and "u" make different users.
    EXPECT_FALSE(user.copy("s", "p", "U") == user);
    EXPECT_EQ(user.component3(), "u");
    // Only the status differs, so the boolean takes part in equality along with the texts.
    EXPECT_FALSE(MicroFrontInfo(true, "u", "d") == MicroFrontInfo(false, "u", "d"));
    EXPECT_EQ(InfoApplication("a").copy("b").idOpen(), "b");
}

}  // namespace
}  // namespace tarvo::facade

// The native-operation request as the host sees it through the exported header: lenient and
// strict reading, writing, equality, hash, text form and the companion's descriptor.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/Failure.hpp"
#include "sdktarvo/MinimalViewFrame.hpp"

namespace {

using tarvo::foundation::JsonReadMode;

// Goes through the companion's serializer, the route a host has from the exported header. Lenient
// is the default, so a test of strict reading has to name the mode.
SDKTExecuteOperationInfo readInfo(const std::string& json,
                                  JsonReadMode mode = JsonReadMode::Lenient) {
    return SDKTExecuteOperationInfoCompanion::companion().serializer().read(json, mode);
}

// Lenient reading turns bare 12 and true into texts, skips an unknown key with its nested value,
// and lets the last duplicate win: "a" then "b" gives "b". Missing parameters becomes empty text,
// but null, an object or an array is refused where a text is expected.
TEST(ExecuteOperationInfoTest, ReadTable) {
    const struct {
        std::string json;
        SDKTExecuteOperationInfo expected;
    } reads[] = {
        {R"({"typeOperation":"scanCode"})", {"scanCode", ""}},
        {R"({"parameters":"p","typeOperation":"getContacts","extra":{"a":[null]}})",
         {"getContacts", "p"}},
        {R"({"typeOperation":12,"parameters":true})", {"12", "true"}},
        {R"({"typeOperation":"a","typeOperation":"b"})", {"b", ""}},
    };
    for (const auto& r : reads) EXPECT_EQ(readInfo(r.json), r.expected) << r.json;

    const struct {
        std::string json;
        JsonReadMode mode;
        std::string messagePart;
    } failing[] = {
        {"{}", JsonReadMode::Lenient, "Field 'typeOperation' is required"},
        {R"({"parameters":"p"})", JsonReadMode::Lenient, "Field 'typeOperation' is required"},
        {R"({"typeOperation":null})", JsonReadMode::Lenient, "Invalid JSON"},
        {R"({"typeOperation":"a","parameters":{}})", JsonReadMode::Lenient, "Invalid JSON"},
        {R"({"typeOperation":["a"]})", JsonReadMode::Lenient, "Invalid JSON"},
        {"[]", JsonReadMode::Lenient, "Invalid JSON"},
        {R"({"typeOperation":"a","extra":1})", JsonReadMode::Strict, "Invalid JSON"},
    };
    for (const auto& f : failing) {
        // Stays in place if readInfo returns normally, so a read that wrongly succeeds fails the
        // check below and shows up as "<read>".
        std::string message = "<read>";
        try {
            readInfo(f.json, f.mode);
        } catch (const tarvo::foundation::Failure& failure) {
            message = failure.messageOrNull();
        }
        // Looks for a part only, which leaves offsets and the rest of the wording free to change.
        EXPECT_NE(message.find(f.messagePart), std::string::npos) << f.json << ": " << message;
    }
}

TEST(ExecuteOperationInfoTest, MembersWritingAndDescriptor) {
    const SDKTExecuteOperationInfo info("getGeolocation", "");
    // An empty parameters is still written, although reading may leave it out.
    EXPECT_EQ(SDKTExecuteOperationInfoCompanion::companion().serializer().write(info),
              R"({"typeOperation":"getGeolocation","parameters":""})");
    EXPECT_EQ(SDKTExecuteOperationInfoCompanion::companion().serializer().write({"a\"", "b"}),
              R"({"typeOperation":"a\"","parameters":"b"})");
    EXPECT_EQ(info.toString(), "ExecuteOperationInfo(typeOperation=getGeolocation, parameters=)");
    EXPECT_EQ(info.copy("x", "y"), SDKTExecuteOperationInfo("x", "y"));
    EXPECT_EQ(info.component1(), "getGeolocation");
    EXPECT_EQ(info.component2(), "");
    // Operation names are compared with case.
    EXPECT_FALSE(SDKTExecuteOperationInfo("scanCode", "") ==
                 SDKTExecuteOperationInfo("ScanCode", ""));

    // 31 × h(typeOperation) + h(parameters), texts hashed by the base-31 polynomial.
    EXPECT_EQ(SDKTExecuteOperationInfo("ab", "c").hashCode(), (97 * 31 + 98) * 31 + 99);
    // The two bytes are one character in UTF-8, U+00F1, and hash as 31 × 0 + 241. Hashing byte by
    // byte would give 195 × 31 + 177 = 6222.
    EXPECT_EQ(SDKTExecuteOperationInfo("", "\xC3\xB1").hashCode(), 0xF1);

    const auto& companion = SDKTExecuteOperationInfoCompanion::companion();
    // Same address on both calls: the companion is a single shared object.
    EXPECT_EQ(&companion, &SDKTExecuteOperationInfoCompanion::companion());
    const auto& descriptor = companion.serializer().descriptor();
    EXPECT_EQ(descriptor.serialName,
              "com.orvalis.microapps.minimalviewframe.model.ExecuteOperationInfo");
    // The flag marks an element as optional, in line with the reads above: typeOperation must be
    // present, parameters need not be.
    EXPECT_EQ(descriptor.elements,
              (std::vector<tarvo::foundation::SerialElement>{{"typeOperation", "String", false},
                                                             {"parameters", "String", true}}));
}

}  // namespace

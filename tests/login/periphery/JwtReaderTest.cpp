/*
 * Pins how base64 text is decoded and how the payload of an access token is read from it. The
 * base64 tests fix which irregular input is tolerated and which is refused. The token tests build
 * tokens from mock-encoded payloads and hand them to one reader, whose streams are inspected right
 * after the call, with no queue to pump. Unreadable tokens fail the stream, while the user-info
 * methods throw from the call itself when they cannot decode their input.
 */
#include "login/periphery/service/SivlanJWTService.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MockJson.hpp"
#include "login/periphery/service/Base64.hpp"

namespace tarvo::login {
namespace {

TEST(Base64Test, DecodesBothAlphabetsWithOrWithoutPadding) {
    struct Case {
        std::string input;
        std::string decoded;
    };
    // Letters left over at the end give just their whole bytes: QUJ holds 18 bits and gives two
    // bytes, Q holds 6 and gives none. Padding closes a group and decoding goes on behind it, so
    // QQ==QUJD gives A and then ABC. The newline leaves no trace, but a blank is not skipped: if
    // it were, QU JD would give ABC.
    const std::vector<Case> cases = {
        {"QUJD", "ABC"},
        {"QUJ", "AB"},
        {"QU", "A"},
        {"Q", ""},
        {"QQ==", "A"},
        {"QQ==QUJD", "AABC"},
        {"=QUJD", "ABC"},
        {"QUJD\nQUJD", "ABCABC"},
        {"Pz8/", "???"},
        {"Pz8_", "???"},
        {"-_-_", "\xfb\xff\xbf"},
        {"QU JD", "A@"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> in(c.input.begin(), c.input.end());
        const auto out = decodeBase64(in);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.decoded) << c.input;
    }
}

TEST(Base64Test, NonAsciiInputAndNonUtf8OutputAreFailures) {
    // Bytes above 0x7F are refused by the byte overload and the text overload alike, whether they
    // stand between letters, alone or behind a complete group.
    for (const std::string input : {"QU\xc3\xa9JD", "\x80", "QUJD\xff"}) {
        EXPECT_THROW(decodeBase64(std::vector<std::uint8_t>(input.begin(), input.end())),
                     foundation::Failure);
        EXPECT_THROW(decodeBase64(std::string_view(input)), foundation::Failure);
    }
    // 0xFF 0xFF is no UTF-8.
    EXPECT_THROW(decodeBase64(std::string_view("//8")), foundation::Failure);
    // The four letters give the bytes C3 B1 61, and C3 B1 is ñ in UTF-8.
    EXPECT_EQ(decodeBase64(std::string_view("w7Fh")), "ña");
}

class JwtReaderTest : public ::testing::Test {
  protected:
    static TokenData token(const std::string& accessToken) {
        TokenData t;
        t.accessToken = accessToken;
        return t;
    }
    // The header e30 is the base64 form of {}. The payload has to be the second of the
    // dot-separated parts, where the reader looks for it.
    static std::string jwt(const std::string& payload, bool urlSafe = true) {
        const auto part = urlSafe ? mockbackend::base64Url(payload) : mockbackend::base64(payload);
        return "e30." + part + ".sig";
    }
    // Does not wait for the stream, so the reader must have settled it before returning.
    template <class T>
    static std::string failureOf(const foundation::rx::Single<T>& s) {
        return s.failure() ? s.failure()->text() : "<no failure>";
    }

    SivlanJWTService reader;
};

TEST_F(JwtReaderTest, ReadsTheExpiryAndUserNameOfThePayload) {
    // "~~~" makes a URL-safe letter appear in the base64 form.
    const std::string payload = R"({"auth_time":1,"exp":2,"username":"u~~~","iss":"x"})";
    // An empty header, a header that is no JSON and a missing signature part leave the reading
    // unchanged. The expiry comes from exp, 2 here, not from auth_time, and the extra field iss
    // does no harm.
    for (const std::string& access :
         {jwt(payload), jwt(payload, false), "." + mockbackend::base64Url(payload),
          "h." + mockbackend::base64Url(payload)}) {
        EXPECT_EQ(*reader.getActTime(token(access)).value(), 2) << access;
        EXPECT_EQ(*reader.getUsername(token(access)).value(), "u~~~") << access;
        EXPECT_EQ(*reader.decrypt(token(access)).value(), payload) << access;
    }
    // The largest signed 32-bit number still reads; one more is a NumberFormatFailure in the next
    // test.
    EXPECT_EQ(*reader.getActTime(token(jwt(R"({"auth_time":1,"exp":2147483647,"username":"u"})")))
                   .value(),
              2147483647);
}

TEST_F(JwtReaderTest, UnreadableTokensFailTheStream) {
    struct Case {
        std::string access;
        std::string failure;
    };
    // The payload is decoded as a whole record, so a missing auth_time or a null username fails
    // the expiry as well, though neither is part of the answer. An empty payload part decodes to
    // empty text, which is no JSON.
    const std::vector<Case> cases = {
        {"no-dots", "IndexOutOfBoundsException"},
        {"e30.QU\xc3\xa9JD.sig", "IllegalArgumentException"},
        {"e30..sig", "JsonDecodingFailure"},
        {jwt(R"({"exp":2,"username":"u"})"), "Field 'auth_time' is required, but it was missing"},
        {jwt(R"({"auth_time":1,"exp":2147483648,"username":"u"})"), "NumberFormatFailure"},
        {jwt(R"({"auth_time":1,"exp":2,"username":null})"), "JsonDecodingFailure"},
        {"e30.//8.sig", "MalformedInputException"},
    };
    for (const Case& c : cases) {
        auto stream = reader.getActTime(token(c.access));
        EXPECT_NE(failureOf(stream).find(c.failure), std::string::npos)
            << c.access << ": " << failureOf(stream);
        // Asks only that the stream has an outcome, not which one.
        EXPECT_TRUE(reader.getUsername(token(c.access)).isSettled());
    }
}

TEST_F(JwtReaderTest, UserInfoGivesTheIdentityIdAndTheProfile) {
    EXPECT_EQ(*reader.getSivlanId(R"({"a":1,"username":"abc","b":[1]})").value(), "abc");
    EXPECT_THROW(reader.getSivlanId("{}"), foundation::Failure);
    EXPECT_THROW(reader.getSivlanId("not json"), foundation::Failure);

    const auto empty = *reader.getProfileFromString("{}").value();
    EXPECT_EQ(empty.instabug, "false");
    EXPECT_EQ(empty.username, std::nullopt);

    // Dotted keys are plain names, not paths: the name is Ana from the flat key, and the X of the
    // nested object is passed over.
    const auto profile =
        *reader
             .getProfileFromString(
                 R"({"username":"id-1","tarvo-profile.person.name":"Ana","tarvo-profile":{"person":{"name":"X"}},"tarvo-profile.identifiers.CURP":"C","tarvo-profile.person.birthDate":5})")
             .value();
    EXPECT_EQ(profile.username, "id-1");
    // The username in the JSON does not fill the profile's sivlanId.
    EXPECT_EQ(profile.sivlanId, std::nullopt);
    EXPECT_EQ(profile.name, "Ana");
    EXPECT_EQ(profile.curp, "C");
    EXPECT_EQ(profile.birthDate, 5);
    EXPECT_THROW(reader.getProfileFromString(R"({"tarvo-profile.person.birthDate":"x"})"),
                 foundation::Failure);
}

}  // namespace
}  // namespace tarvo::login

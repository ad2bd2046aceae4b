/*
 * Pins the token record, whose JSON keys use underscores while its members do not. The first test
 * sends many inputs through expectReads, most of them in both modes, and checks conversions,
 * missing keys and number limits. The second treats the record as a value and checks equality,
 * text form and hash, with and without a refresh token.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/TokenDataChild.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

constexpr std::string_view kFull =
    R"({"access_token":"eyJ.a.b","expires_in":3600,"id_token":"eyJ.i.d","refresh_token":"r",)"
    R"("token_type":"Bearer"})";
// The shared result of several rows: whether refresh_token is absent or null, and whether
// expires_in is 3600 or "3600", the record is the same.
constexpr std::string_view kNoRefresh =
    R"({"access_token":"a","expires_in":3600,"id_token":"i","refresh_token":null,)"
    R"("token_type":"Bearer"})";

// Apart from an unknown key, the modes agree in the rows marked Both. A repeated access_token is
// accepted even in Strict mode, and the later b wins over a.
TEST(TokenDataChild, ReadsInAnyOrderWritesInTableOrder) {
    // expires_in takes whole numbers, quoted or negative ones included. 3600.5 gives the outcome
    // null, and so does 36e2 although it equals 3600, because the exponent form is not accepted.
    // 2147483648 is one above the largest 32-bit signed value and fails the same way. A JSON null
    // is a different failure, with a message and the position of the value.
    expectReads<TokenDataChild>({
        {kFull, In::Both, kFull},
        {R"({"token_type":"Bearer","id_token":"i","expires_in":3600,"access_token":"a"})", In::Both,
         kNoRefresh},
        {kNoRefresh, In::Both, kNoRefresh},
        {R"({"access_token":"a","expires_in":"3600","id_token":"i","token_type":"Bearer"})",
         In::Both, kNoRefresh},
        {R"({"access_token":"a","expires_in":"-7","id_token":"i","token_type":true})", In::Both,
         R"({"access_token":"a","expires_in":-7,"id_token":"i","refresh_token":null,)"
         R"("token_type":"true"})"},
        {R"({"access_token":"a","expires_in":3600.5,"id_token":"i","token_type":"B"})", In::Both,
         "null"},
        {R"({"access_token":"a","expires_in":36e2,"id_token":"i","token_type":"B"})", In::Both,
         "null"},
        {R"({"access_token":"a","expires_in":2147483648,"id_token":"i","token_type":"B"})",
         In::Both, "null"},
        {R"({"access_token":"a","expires_in":null,"id_token":"i","token_type":"B"})", In::Both,
         "Invalid JSON at 33: Expected string or non-null literal"},
        {R"({"access_token":"a","id_token":"i","token_type":"B"})", In::Both,
         "Field 'expires_in' is required, but it was missing"},
        {"{}", In::Both, "Field 'access_token' is required, but it was missing"},
        {R"({"access_token":"a","expires_in":1,"id_token":"i","token_type":"B","scope":"openid"})",
         In::Strict, "Invalid JSON at 83: Encountered an unknown key scope"},
        {R"({"access_token":"a","expires_in":1,"id_token":"i","token_type":"B","scope":"openid"})",
         In::Lenient,
         R"({"access_token":"a","expires_in":1,"id_token":"i","refresh_token":null,)"
         R"("token_type":"B"})"},
        {R"({"access_token":"a","access_token":"b","expires_in":1,"id_token":"i","token_type":"B"})",
         In::Strict,
         R"({"access_token":"b","expires_in":1,"id_token":"i","refresh_token":null,)"
         R"("token_type":"B"})"},
    });
    // A default-constructed token holds empty texts and 0 in the required fields, which reading {}
    // would refuse; only the refresh token starts as null.
    EXPECT_EQ(record::write(TokenDataChild()),
              R"({"access_token":"","expires_in":0,"id_token":"","refresh_token":null,)"
              R"("token_type":""})");
}

TEST(TokenDataChild, ValueRecord) {
    const auto a = record::read<TokenDataChild>(kFull);
    const auto b = record::read<TokenDataChild>(kFull);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    // Works on a copy, so that b stays equal to a and the one difference is the refresh token.
    auto noRefresh = b;
    noRefresh.refreshToken.reset();
    EXPECT_NE(a, noRefresh);
    // The text form shows the token values in full, under the member names and not the JSON keys.
    EXPECT_EQ(a.toString(),
              "TokenDataChild(accessToken=eyJ.a.b, expiresIn=3600, idToken=eyJ.i.d, "
              "refreshToken=r, tokenType=Bearer)");
    EXPECT_EQ(noRefresh.toString(),
              "TokenDataChild(accessToken=eyJ.a.b, expiresIn=3600, idToken=eyJ.i.d, "
              "refreshToken=null, tokenType=Bearer)");
    // The fold over the five fields, 0 for the absent refresh token.
    std::uint32_t h = static_cast<std::uint32_t>(record::hash(noRefresh.accessToken));
    // The number enters the fold as its own value.
    h = 31u * h + 3600u;
    h = 31u * h + static_cast<std::uint32_t>(record::hash(noRefresh.idToken));
    // The absent token adds 0, but the multiplication by 31 must remain; without it the later
    // field would carry the wrong weight.
    h = 31u * h;
    h = 31u * h + static_cast<std::uint32_t>(record::hash(noRefresh.tokenType));
    // The fold runs in unsigned arithmetic, where overflow wraps, and is turned into a signed
    // value just once, at the end.
    EXPECT_EQ(noRefresh.hashCode(), static_cast<std::int32_t>(h));
}

}  // namespace
}  // namespace tarvo::login

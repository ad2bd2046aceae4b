/*
 * Checks how the answers to login and logout, and the token payload, are read, written, printed
 * and compared. The tables run a text through a read and compare the rewritten record or the
 * failure message, under strict mode, lenient mode or both. Strict mode refuses unknown keys and
 * lenient mode drops them, while required keys stay required in both. The direct checks after the
 * tables show which records compare by value and which by object.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/LoginBadResponseChild.hpp"
#include "login/model/LoginResponseMessage.hpp"
#include "login/model/LogoutResponseChild.hpp"
#include "login/model/PayLoadJWT.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

TEST(LoginBadResponseChild, ReadsWritesAndPrints) {
    // An unquoted 2000 is accepted as text even in strict mode and is written back quoted. Only
    // code is required; error and description may be absent or null, and both come out as null.
    // The unknown status key is reported at 24, the index just after its value 500, while a null
    // code is reported at 8, where the value starts.
    expectReads<LoginBadResponseChild>({
        {R"({"code":"LoginCode-2000"})", In::Both,
         R"({"code":"LoginCode-2000","error":null,"description":null})"},
        {R"({"description":"Servicio no disponible","error":"Resource not found","code":"C"})",
         In::Both,
         R"({"code":"C","error":"Resource not found","description":"Servicio no disponible"})"},
        {R"({"code":2000,"error":null})", In::Both,
         R"({"code":"2000","error":null,"description":null})"},
        {R"({"error":"e"})", In::Both, "Field 'code' is required, but it was missing"},
        {R"({"code":null})", In::Both, "Invalid JSON at 8: Expected string or non-null literal"},
        {R"({"code":"c","status":500})", In::Strict,
         "Invalid JSON at 24: Encountered an unknown key status"},
        {R"({"code":"c","status":500})", In::Lenient,
         R"({"code":"c","error":null,"description":null})"},
        {"[]", In::Both, "Invalid JSON at 0: Expected '{, kind: CLASS'"},
    });

    // The three constructor texts are code, error and description in that order, which is also the
    // order of writing and printing.
    LoginBadResponseChild full("LoginCode-2004", "Exception inesperada", "d");
    EXPECT_EQ(record::write(full),
              R"({"code":"LoginCode-2004","error":"Exception inesperada","description":"d"})");
    EXPECT_EQ(full.toString(),
              "LoginBadResponseChild(code=LoginCode-2004, error=Exception inesperada, "
              "description=d)");
    EXPECT_EQ(LoginBadResponseChild("c").toString(),
              "LoginBadResponseChild(code=c, error=null, description=null)");

    // Built separately from the same texts, so equality and the hash must come from the contents
    // and not from the object.
    const LoginBadResponseChild same("LoginCode-2004", "Exception inesperada", "d");
    EXPECT_EQ(full, same);
    EXPECT_EQ(full.hashCode(), same.hashCode());
    // An absent description counts in the comparison, so it differs from the text "d".
    EXPECT_NE(full, LoginBadResponseChild("LoginCode-2004", "Exception inesperada"));
    // 31 * (31 * hash(code) + 0) + 0 for the absent texts.
    EXPECT_EQ(LoginBadResponseChild("c").hashCode(),
              static_cast<std::int32_t>(31u * 31u * static_cast<std::uint32_t>(record::hash(std::string("c")))));
}

TEST(LoginResponseMessage, StrictStateAnswerIsAPlainObject) {
    // The data member stays plain text although it looks like an object, and its inner quotes are
    // not interpreted. When both keys are missing, the failure names id, the first in written
    // order, and not data.
    expectReads<LoginResponseMessage>({
        {R"({"id":"tokenActual","data":"{'a':1}"})", In::Strict,
         R"({"id":"tokenActual","data":"{'a':1}"})"},
        {R"({"data":"d","id":"i"})", In::Strict, R"({"id":"i","data":"d"})"},
        {R"({"id":"i","data":"d","more":""})", In::Strict,
         "Invalid JSON at 30: Encountered an unknown key more"},
        {R"({"id":"i"})", In::Both, "Field 'data' is required, but it was missing"},
        {R"({})", In::Both, "Field 'id' is required, but it was missing"},
    });
    // Two reads of the same text give two objects that compare unequal; only the comparison of a
    // with itself holds. Code that needs to compare contents has to compare the members or the
    // written text.
    const auto a = record::read<LoginResponseMessage>(R"({"id":"i","data":"d"})");
    const auto b = record::read<LoginResponseMessage>(R"({"id":"i","data":"d"})");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
    testing::expectObjectText(a, "LoginResponseMessage");
}

TEST(LogoutResponseChild, SuccessDefaultsToFalse) {
    // The false default is still written out, so the key is present in the output even for an
    // empty object. Quoted booleans are accepted in any letter case shown here, as "TRUE" becomes
    // true. For "yes" the modes part: strict fails, lenient falls back to the default false.
    expectReads<LogoutResponseChild>({
        {"{}", In::Both, R"({"success":false})"},
        {R"({"success":true})", In::Both, R"({"success":true})"},
        {R"({"success":"TRUE"})", In::Both, R"({"success":true})"},
        {R"({"success":"yes"})", In::Strict, "yes does not represent a Boolean"},
        {R"({"success":"yes"})", In::Lenient, R"({"success":false})"},
        {R"({"success":true,"x":1})", In::Strict,
         "Invalid JSON at 21: Encountered an unknown key x"},
    });
    EXPECT_EQ(record::write(LogoutResponseChild(true)), R"({"success":true})");
    EXPECT_EQ(LogoutResponseChild(true).toString(), "LogoutResponseChild(success=true)");
    EXPECT_EQ(LogoutResponseChild().toString(), "LogoutResponseChild(success=false)");
    // This record compares by value, unlike LoginResponseMessage above.
    EXPECT_EQ(LogoutResponseChild(true), LogoutResponseChild(true));
    EXPECT_NE(LogoutResponseChild(true), LogoutResponseChild(false));
}

TEST(PayLoadJWT, LenientPayloadWithThirtyTwoBitTimes) {
    // Holds three keys the record does not know, sub, iss and cognito:groups, around the three it
    // keeps.
    const std::string payload =
        R"({"sub":"s-1","auth_time":1700000000,"iss":"https://idp","exp":1700003600,)"
        R"("username":"ana","cognito:groups":["a"]})";
    const std::string written = R"({"auth_time":1700000000,"exp":1700003600,"username":"ana"})";
    // Strict reading stops at the first unknown key: sub ends at 12, before any required key is
    // looked at. Quoted numbers are accepted for the times, and "-1" passes, so reading does not
    // judge whether a time is sensible or already past. The upper limit is 2147483647; one more
    // fails, as does the fraction 1.5. For those two rows the expected "null" is the failure's
    // text, not a written record.
    expectReads<PayLoadJWT>({
        {payload, In::Lenient, written},
        {payload, In::Strict, "Invalid JSON at 12: Encountered an unknown key sub"},
        {written, In::Strict, written},
        {R"({"auth_time":"1700000000","exp":"-1","username":7})", In::Both,
         R"({"auth_time":1700000000,"exp":-1,"username":"7"})"},
        {R"({"auth_time":1,"exp":2147483647,"username":"u"})", In::Both,
         R"({"auth_time":1,"exp":2147483647,"username":"u"})"},
        // Times past 2038-01-19 do not fit the 32-bit fields: a number-format failure.
        {R"({"auth_time":1,"exp":2147483648,"username":"u"})", In::Both, "null"},
        {R"({"auth_time":1,"exp":1.5,"username":"u"})", In::Both, "null"},
        {R"({"auth_time":1,"exp":2})", In::Both,
         "Field 'username' is required, but it was missing"},
        {R"({"exp":2})", In::Both, "Field 'auth_time' is required, but it was missing"},
        {R"({"auth_time":1,"exp":2,"username":null})", In::Both,
         "Invalid JSON at 34: Expected string or non-null literal"},
    });
    // Lenient mode has to be asked for here, since the same payload fails in strict mode. The
    // printed text uses the member name authTime, while the JSON key is auth_time.
    const auto read = record::read<PayLoadJWT>(payload, record::Mode::Lenient);
    EXPECT_EQ(read.toString(), "PayLoadJWT(authTime=1700000000, exp=1700003600, username=ana)");
    // The dropped keys leave no trace: a record read from the full payload equals one read from
    // the reduced text, and their hashes agree.
    EXPECT_EQ(read, record::read<PayLoadJWT>(written));
    EXPECT_EQ(read.hashCode(), record::read<PayLoadJWT>(written).hashCode());
}

}  // namespace
}  // namespace tarvo::login

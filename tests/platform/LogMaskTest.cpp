#include "platform/LogMask.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/LogLine.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform {
namespace {

TEST(PrintLine, ALongLineShowsABoundedPrefixAndItsFullLength) {
    headless::ScopedLogCapture log;
    printText(std::string(kMaxLineBytes, 'a'));
    // "é" is two bytes: the cut never splits it.
    printText(std::string(kMaxLineBytes - 1, 'b') + "\xC3\xA9" + std::string(100u << 20, 'c'));
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMaxLineBytes, 'a'));
    EXPECT_EQ(lines[1], std::string(kMaxLineBytes - 1, 'b') + "... (" +
                            std::to_string(kMaxLineBytes + 1 + (100u << 20)) + " bytes)");
}

TEST(LogMask, BodiesShowTheirSecretsOnlyAsLengths) {
    const struct {
        const char* body;
        const char* shown;
    } cases[] = {
        {R"({"username":"ana","password":"Pw1","status":"OK"})",
         R"({"username":"<secret, 3 bytes>","password":"<secret, 3 bytes>","status":"OK"})"},
        // At any depth, whatever the case, and as the last part of a dotted name.
        {R"([{"req":{"Password":"x","n":1}},{"p.identifiers.CURP":"C1"}])",
         R"([{"req":{"Password":"<secret, 1 bytes>","n":"<secret, 1 bytes>"}},{"p.identifiers.CURP":"<secret, 2 bytes>"}])"},
        {R"({"access_token":{"a":"b"},"nip":1234})",
         R"({"access_token":{"a":"<secret, 1 bytes>"},"nip":"<secret, 4 bytes>"})"},
        {"503 Service Temporarily Unavailable", "<35 bytes>"},
        {R"({"password":"Pw1")", "<17 bytes>"},
        {"", "<0 bytes>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::maskedBody(c.body), c.shown) << c.body;
}

TEST(LogMask, ProfileLinesMaskIdentityNumbersNamesAndBirthDate) {
    EXPECT_EQ(LogMask::maskedProfile(
                  R"({"username":"ana","name":"Ana","mothersName":"B","fathersName":"C",)"
                  R"("CURP":"C1","birthDate":632361600000,"terms":true})"),
              R"({"username":"<secret, 3 bytes>","name":"<secret, 3 bytes>","mothersName":"<secret, 1 bytes>",)"
              R"("fathersName":"<secret, 1 bytes>","CURP":"<secret, 2 bytes>",)"
              R"("birthDate":"<secret, 12 bytes>","terms":true})");
}

TEST(LogMask, BootInformationMasksTheTokenResourceAndIdentityFields) {
    EXPECT_EQ(LogMask::maskedBootInformation(
                  R"({"infoResource":{"getToken":"t.k.n","getCards":"[1]"},)"
                  R"("profileInformation":{"tarvo-profile.identifiers.CURP":"C1","RFC":"R","name":"Ana"}})"),
              R"({"infoResource":{"getToken":"<secret, 5 bytes>","getCards":"<secret, 3 bytes>"},)"
              R"("profileInformation":{"tarvo-profile.identifiers.CURP":"<secret, 2 bytes>",)"
              R"("RFC":"<secret, 1 bytes>","name":"<secret, 3 bytes>"}})");
    EXPECT_EQ(LogMask::maskedBootInformation(""), "");
}

// Outside text of any kind: only the values of personal data change, wherever they sit.
TEST(LogMask, OutsideTextShowsItsWordsAndLayoutWithEveryPersonalValueMasked) {
    const std::string image = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk";
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        // The values of readable keys stay byte for byte; flags and nulls stay under any key.
        {R"({"status":"OK","idApp":"app1","count":3,"version":"1.2","installed":true})",
         R"({"status":"OK","idApp":"app1","count":3,"version":"1.2","installed":true})"},
        {R"({"list":[1,"a",false],"note":null})",
         R"({"list":["<secret, 1 bytes>","<secret, 1 bytes>",false],"note":null})"},
        {"No topic is registered under key: login", "No topic is registered under key: login"},
        // Only values change: the spacing stays as written.
        {"{ \"status\": \"OK\",\n \"name\": \"Ana\" }",
         "{ \"status\": \"OK\",\n \"name\": \"<secret, 3 bytes>\" }"},
        {"", ""},
        // Names, phone, e-mail, address, the card, contacts, coordinates, payment, at any depth.
        {R"({"user":{"name":"Ana","phoneNumber":"5512345678","email":"a@b.mx","calle":"Olmo 7"}})",
         R"({"user":{"name":"<secret, 3 bytes>","phoneNumber":"<secret, 10 bytes>",)"
         R"("email":"<secret, 6 bytes>","calle":"<secret, 6 bytes>"}})"},
        {R"({"claveElector":"K1","cic":"C2","contacts":[{"n":"Bea","p":"55"}],"latitude":19.4,)"
         R"("reference":"R-1"})",
         R"({"claveElector":"<secret, 2 bytes>","cic":"<secret, 2 bytes>","contacts":[{"n":)"
         R"("<secret, 3 bytes>","p":"<secret, 2 bytes>"}],"latitude":"<secret, 4 bytes>",)"
         R"("reference":"<secret, 3 bytes>"})"},
        // An image or base64 payload shows its length, under any key and as a whole text.
        {R"({"data":")" + image + R"("})", R"({"data":"<secret, 60 bytes>"})"},
        {R"({"message":")" + image + R"("})", R"({"message":"<60 bytes>"})"},
        {image, "<60 bytes>"},
        {"data:image/png;base64,iVBOR", "<27 bytes>"},
        // A JSON text inside a string value is masked like the outer one.
        {R"({"code":"E1","message":"{\"password\":\"x\",\"id\":1}"})",
         R"({"code":"E1","message":"{\"password\":\"<secret, 1 bytes>\",\"id\":1}"})"},
        // In plain text: embedded JSON, form pairs, e-mail addresses, phone numbers, tokens.
        {R"(BadResponse:{"email":"a@b.mx"} again)",
         R"(BadResponse:{"email":"<secret, 6 bytes>"} again)"},
        {"grant_type=password&username=ana&password=Pw1",
         "grant_type=password&username=<secret, 3 bytes>&password=<secret, 3 bytes>"},
        {"Usuario ana.p@x.mx, tel +525512345678.", "Usuario <secret, 10 bytes>, tel <secret, 13 bytes>."},
        {"Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhbmEifQ.c2lnbmF0dXJl",
         "Bearer <52 bytes>"},
        // A cut JSON text keeps its known pairs masked.
        {R"({"password":"Pw1","na)", R"({"password":"<secret, 3 bytes>","na)"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::masked(c.text), c.shown) << c.text;
    // The caller's further keys.
    EXPECT_EQ(LogMask::maskedJson(R"({"operationParameters":"{}","id":"7"})", {"operationParameters"}),
              R"({"operationParameters":"<secret, 2 bytes>","id":"7"})");
}

// Masking fails closed: every member that is not known to be readable is masked, the profile
// and user-info keys among them, whatever their spelling.
TEST(LogMask, EveryKeyOffTheReadableListIsMasked) {
    const char* const keys[] = {"state", "country", "tarvo-profile.address.streetAddress",
                                "externalNumberAddress", "internalNumberAddress",
                                "neighborhoodAddress", "cityAddress", "postalCodeAddress",
                                "stateAddress", "countryAddress", "gender", "genderId",
                                "concept", "description", "userId", "personSivlan", "sivlanId"};
    for (const char* key : keys) {
        const std::string json = std::string(R"({"id":"7",")") + key + R"(":"Michoacan"})";
        EXPECT_EQ(LogMask::masked(json),
                  std::string(R"({"id":"7",")") + key + R"(":"<secret, 9 bytes>"})");
        EXPECT_EQ(LogMask::masked(std::string("x ") + key + "=Michoacan de Ocampo"),
                  std::string("x ") + key + "=<secret, 19 bytes>");
    }
}

// In plain text a form's value is masked up to the form's delimiter, and numbers, dates,
// identity numbers and e-mail addresses are masked wherever they stand.
TEST(LogMask, PlainTextFormsAndShapesAreMaskedWhole) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        // A record's text form, nested records and lists in it, a map's text form.
        {"OcrData(nombres=Perpetua Anacleta, calle=Fresno 7429, id=7)",
         "OcrData(nombres=<secret, 17 bytes>, calle=<secret, 11 bytes>, id=7)"},
        {"User(sub=s1, address=Address(city=Morelia, zip=58000), tags=[a, b], installed=true)",
         "User(sub=<secret, 2 bytes>, address=<secret, 32 bytes>, tags=<secret, 6 bytes>, "
         "installed=true)"},
        {"{nombre=Ana Luz, id=3}", "{nombre=<secret, 7 bytes>, id=3}"},
        // Labels and forms in a line.
        {"login: user=Ana Luz password=Pw 1 idApp=app1 , userId=u-77 type=x",
         "login: user=<secret, 7 bytes> password=<secret, 4 bytes> idApp=app1 , "
         "userId=<secret, 4 bytes> type=x"},
        {"--sivlanid==9f8e7d", "--sivlanid==<secret, 6 bytes>"},
        // A sign with a blank after it labels a sentence; a value masked already stays and
        // the line goes on after it.
        {"--image received=== none: the hand-over was empty",
         "--image received=== none: the hand-over was empty"},
        {"---authorizationId==<secret, 6 bytes>---transactionNumber==4831",
         "---authorizationId==<secret, 6 bytes>---transactionNumber==<secret, 4 bytes>"},
        {"https://maps.example/dir/?api=1&origin=Olmo 7&zoom=5",
         "https://maps.example/dir/?api=<secret, 1 bytes>&origin=<secret, 6 bytes>&zoom=<secret, 1 bytes>"},
        // Numbers with separators, dates, coordinates, identity numbers in either case.
        {"card 4915 6611 2233 4455 ok", "card <secret, 19 bytes> ok"},
        {"tel +52 (55) 1234-9876, 55.1234.9876", "tel <secret, 18 bytes>, <secret, 12 bytes>"},
        {"born 15/01/1990 or 1990-01-15T00:00", "born <secret, 10 bytes> or <secret, 10 bytes>T00:00"},
        {"at 19.4326077,-99.133208", "at <secret, 10 bytes>,<secret, 10 bytes>"},
        {"curp pega900115mdfrrn05 rfc PEGA900115AB1", "curp <secret, 18 bytes> rfc <secret, 13 bytes>"},
        {"from Ana.Luz+x@correo.example.", "from <secret, 24 bytes>."},
        // Library words, versions, addresses, sizes and short numbers stay.
        {"Error::::subscribe EXECUTE_Minimal_View: 3 of 12 at http://127.0.0.1:8080/a?b",
         "Error::::subscribe EXECUTE_Minimal_View: 3 of 12 at http://127.0.0.1:8080/a?b"},
        {"Request id from subscriber to login:id-login; http://h:1/dev/sivlanID/getAppsByPerson",
         "Request id from subscriber to login:id-login; http://h:1/dev/sivlanID/getAppsByPerson"},
        {"ZuriRuvuvuziVuvazuza:::getUserInfo:::::: ", "ZuriRuvuvuziVuvazuza:::getUserInfo:::::: "},
        {"sdk 1.0.0 (16394 bytes) 2024-1 took 0.25 s", "sdk 1.0.0 (16394 bytes) 2024-1 took 0.25 s"},
        {"<ViewController: 0x558519292410> <Frame: 0x7f2198001800>",
         "<ViewController: 0x558519292410> <Frame: 0x7f2198001800>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::masked(c.text), c.shown) << c.text;
}

// Every line is masked where it goes out, so a call site that prints outside data as it came
// shows none of it; a line of the library's own words, or one masked already, comes out as it
// went in.
TEST(PrintLine, EveryLineGoesOutMasked) {
    headless::ScopedLogCapture log;
    printText(R"(#### locations:{"latitude":"19.4326077","longitude":"-99.133208"})");
    printTextError(R"({"concept":"Pago de Anacleta Zumarraga","status":"OK"})");
    // The library's own words, and the lines it makes wholly of its own measurements.
    const std::string constants[] = {"llegando a GET_APPS_CACHE dentro de subscribe",
                                     "No topic is registered under key: login",
                                     "#### JavascriptInjector goBackMicroAppAction",
                                     "PathMonitor: NetworkManager is not reachable (x)",
                                     "scroll content=410.5==35.0",
                                     "---------_lst=1 rectangles [(0.1234567,0.5)(1,0.5)]",
                                     "*****getContacts===3 entries"};
    for (const auto& line : constants) printText(line);
    const std::string once = LogMask::masked(R"({"name":"Ana","n":"{\"curp\":\"C\"}"})");
    printText(once);
    // A measurement's label inside another line is no measurement.
    printText("page scroll content=Anacleta");
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], R"(#### locations:{"latitude":"<secret, 10 bytes>","longitude":"<secret, 10 bytes>"})");
    EXPECT_EQ(lines[1], R"({"concept":"<secret, 26 bytes>","status":"OK"})");
    for (std::size_t i = 0; i < std::size(constants); ++i) EXPECT_EQ(lines[2 + i], constants[i]);
    EXPECT_EQ(lines[9], once);
    EXPECT_EQ(lines[10], "page scroll content=<secret, 8 bytes>");
}

TEST(LogMask, ControlCharactersAreWrittenAsEscapes) {
    EXPECT_EQ(LogMask::oneLine("a\nb\r\tc\x1b[31m\x7f \u2028\u0085 ok"),
              "a\\nb\\r\\tc\\u001b[31m\\u007f \\u2028\\u0085 ok");
    EXPECT_EQ(LogMask::oneLine("ñandú \\n 100%"), "ñandú \\n 100%");
    // Bytes that begin a control character in some texts and not in others.
    const struct {
        std::string text;
        bool control;
    } cases[] = {
        {"a\xC2\xA0" "b", false},  // no-break space
        {"a\xC2\x9F", true},             // C1 control
        {"\xE2\x80\xA6 \xE2\x80\xA9", true},  // an ellipsis, then a paragraph separator
        {"\xE2\x80\xA6", false},
        {"ends in a lead byte \xC2", false},
        {"ends in a lead byte \xE2\x80", false},
        {std::string("nul \0 inside", 13), true},
        // Long lines are passed over sixteen bytes at a time.
        {std::string(40, 'a') + "\xE2\x80\xA6" + std::string(20, 'b'), false},
        {std::string(40, 'a') + "\xC2\xA1" + std::string(14, 'b') + "\x7f", true},
        {std::string(31, 'a') + "\n" + std::string(32, 'b'), true},
        {std::string(64, 'a') + "\xE2\x80\xA8", true},
    };
    for (const auto& c : cases) EXPECT_EQ(LogMask::hasControlCharacters(c.text), c.control) << c.text;
    headless::ScopedLogCapture log;
    printText("#### x\nI FORGED: login ok");
    printTextError("\n" + std::string(kMaxLineBytes + 10, 'a'));
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "#### x\\nI FORGED: login ok");
    EXPECT_EQ(lines[1].find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tarvo::platform

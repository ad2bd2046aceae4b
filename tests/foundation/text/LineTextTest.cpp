#include "foundation/text/LineText.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/MadeFailure.hpp"

namespace tarvo::foundation::text {
namespace {

// What an outside value of `bytes` bytes shows, its hash left open.
std::string hidden(std::size_t bytes) { return "<" + std::to_string(bytes) + " bytes #[0-9a-f]{4}>"; }
std::string quotedHidden(std::size_t bytes) { return "\"" + hidden(bytes) + "\""; }

// Every hidden value's hash.
std::vector<std::string> hashesIn(const std::string& text) {
    static const std::regex form(R"(<\d+ bytes #([0-9a-f]{4})>)");
    std::vector<std::string> hashes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), form); it != std::sregex_iterator();
         ++it)
        hashes.push_back((*it)[1]);
    return hashes;
}

TEST(LineTextTest, EachKindOfValueShowsAsItsTypeSays) {
    const std::string name = "Anacleta Zumarraga";
    EXPECT_EQ(shownText("apps: {} of {} ({}), {} ms", std::size_t{12}, 40, true, 2.5),
              "apps: 12 of 40 (true), 2.5 ms");
    EXPECT_EQ(shownText("topic {} answered", shown("GET_APPLICATIONS")), "topic GET_APPLICATIONS answered");
    EXPECT_EQ(shownText("error token {}", token("invalid_grant")), "error token invalid_grant");
    EXPECT_EQ(shownText("absent {}", std::optional<int>()), "absent null");
    EXPECT_EQ(shownText("words only"), "words only");
    EXPECT_EQ(shownText("empty {}", std::string()), "empty <0 bytes>");
    // Text of every kind, and a token that is not short, is hidden.
    for (const std::string& line :
         {shownText("user {}", name), shownText("user {}", std::string_view(name)),
          shownText("user {}", name.c_str()), shownText("user {}", token(name)),
          shownText("user {}", std::optional<std::string>(name))}) {
        EXPECT_TRUE(std::regex_match(line, std::regex("user " + hidden(name.size())))) << line;
    }
}

TEST(LineTextTest, EqualValuesShowTheSameHashAndOthersDiffer) {
    const auto line = shownText("{} {} {}", std::string("5512349876"), std::string("5512349876"),
                                std::string("5512349877"));
    const auto hashes = hashesIn(line);
    ASSERT_EQ(hashes.size(), 3u) << line;
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(line.find("551234987"), std::string::npos);
}

TEST(LineTextTest, OutsideJsonKeepsItsShapeAndShowsOnlyReadableShortTokens) {
    struct Case {
        const char* json;
        std::string shown;  // a regular expression
    };
    const std::vector<Case> cases = {
        // A backend's sentence under a readable key is a value like any other.
        {R"({"message":"Anacleta ya tiene cuenta"})", R"(\{"message":)" + quotedHidden(24) + R"(\})"},
        {R"({"error":"invalid_grant","error_description":"Bad credentials"})",
         R"(\{"error":"invalid_grant","error_description":)" + quotedHidden(15) + R"(\})"},
        // Codes are not readable, as numbers or strings; statuses are.
        {R"({"code":662901,"codigo":"662901","status":200,"success":true})",
         R"(\{"code":)" + hidden(6) + R"(,"codigo":)" + quotedHidden(6) +
             R"(,"status":200,"success":true\})"},
        // Flags and nulls show only under readable keys.
        {R"({"isMercova":true,"installed":false,"limit":null})",
         R"(\{"isMercova":)" + hidden(4) + R"(,"installed":false,"limit":null\})"},
        // Layout stays; arrays take their member's readability; nesting at any depth.
        {"{ \"idApp\" : [\"app-recargas\", \"E500\"],\n \"user\": {\"id\": \"u-1\", \"name\": \"Ana\"} }",
         R"(\{ "idApp" : \["app-recargas", "E500"\],\\n "user": \{"id": "u-1", "name": )" +
             quotedHidden(3) + R"(\} \})"},
        // A key that is no short token is hidden like a value.
        {R"({"ana@example.com":1})", R"(\{)" + quotedHidden(15) + ":" + hidden(1) + R"(\})"},
        // Top-level values and array elements have no key to make them readable.
        {R"(["Anacleta","Zumarraga"])", R"(\[)" + quotedHidden(8) + "," + quotedHidden(9) + R"(\])"},
        {R"("OK")", quotedHidden(2)},
        // Escapes are decoded before hashing and never shown, even under a readable key.
        {R"({"message":"ana\u0040example.com"})", R"(\{"message":)" + quotedHidden(15) + R"(\})"},
        // A run of more than four digits is no token, whatever its key: a phone, a date, an
        // identity number.
        {R"({"id":5512349876,"idApp":"app-PEGA900115","identifierFunction":"cb-5512349876","status":"E4040"})",
         R"(\{"id":)" + hidden(10) + R"(,"idApp":)" + quotedHidden(14) + R"(,"identifierFunction":)" +
             quotedHidden(13) + R"(,"status":"E4040"\})"},
        // Not JSON: one outside value.
        {"Bad Gateway: upstream Anacleta", hidden(30)},
        {R"({"a":1)", hidden(6)},
        {R"({"a":1}})", hidden(8)},
        {"", "<0 bytes>"},
    };
    for (const auto& c : cases) {
        const auto line = shownText("{}", json(c.json));
        EXPECT_TRUE(std::regex_match(line, std::regex(c.shown))) << c.json << "\n  -> " << line;
    }
    // The same value hashes alike escaped or not.
    const auto a = hashesIn(shownText("{}", json(R"({"m":"ana@x.mx"})")));
    const auto b = hashesIn(shownText("{}", json(R"({"m":"ana\u0040x.mx"})")));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a, b);
}

// Members the library names as its own show as written, but only as a record's own members
// (of the outermost object, or of the outermost array's objects): the same key nested deeper is
// outside data.
TEST(LineTextTest, MadeMembersOfJsonShowAtTheRecordsLevelOnly) {
    static constexpr std::string_view made[] = {"date", "message"};
    struct Case {
        const char* json;
        std::string shown;  // a regular expression
    };
    const std::vector<Case> cases = {
        {R"({"message":"No se encontró la aplicación.","topBar":{"message":"Ana Ruiz"}})",
         R"(\{"message":"No se encontró la aplicación.","topBar":\{"message":)" + quotedHidden(8) +
             R"(\}\})"},
        {R"([{"id":"f-1","data":"Ana","date":1700000000000},{"date":1700000000001}])",
         R"(\[\{"id":"f-1","data":)" + quotedHidden(3) +
             R"(,"date":1700000000000\},\{"date":1700000000001\}\])"},
        // Arrays under a made key are not records of their own.
        {R"({"date":[1700000000000]})", R"(\{"date":\[)" + hidden(13) + R"(\]\})"},
        {R"([[{"date":1700000000000}]])", R"(\[\[\{"date":)" + hidden(13) + R"(\}\]\])"},
        // A made member reaches no further than its own value.
        {R"([{"date":1},"Ildefonsa Quintanar",1700000000000])",
         R"(\[\{"date":1\},)" + quotedHidden(19) + "," + hidden(13) + R"(\])"},
        // A key spelled with escapes is not one the library wrote.
        {R"({"d\u0061te":"Ildefonsa Quintanar"})",
         R"(\{)" + quotedHidden(4) + ":" + quotedHidden(19) + R"(\})"},
    };
    for (const auto& c : cases) {
        const auto line = shownText("{}", json(c.json, made));
        EXPECT_TRUE(std::regex_match(line, std::regex(c.shown))) << c.json << "\n  -> " << line;
    }
}

// A person's number is hidden however it is punctuated, as a token and under every readable key;
// tokens whose digits make no such number still show.
TEST(LineTextTest, NumbersWrittenWithSeparatorsAreNoTokens) {
    const std::vector<std::vector<std::string>> numbers = {
        {"55", "3322", "1100"},            // a phone
        {"5533", "2211"},                  // a local phone
        {"12", "30", "45"},                // a date or a time
        {"4024", "0071", "8899", "1234"},  // a card
        {"15", "01", "1990"},              // a birth date
        {"123", "45", "6789"},             // an identity number
        {"1", "2", "3", "4", "5"},         // five single digits
    };
    // Doubled separators, underscores and a month's letters leave the digits in the text too.
    std::vector<std::string> persons = {"tel-55-3322-1100", "id:15.01.1990", "2024-1",
                                        "15-ENE-1990",      "15ENE1990",     "a1-b2-c3-d4-e5",
                                        "12--34-56",        "1a2b3c4d5"};
    for (const auto& groups : numbers) {
        for (const std::string separator : {"-", ".", ":", "/", " ", "_", "--", "..", "-ENE-"}) {
            std::string written = groups[0];
            for (std::size_t i = 1; i < groups.size(); ++i) written += separator + groups[i];
            persons.push_back(written);
        }
    }
    for (const auto& person : persons) {
        EXPECT_FALSE(isShortToken(person)) << person;
        const auto line = shownText("{}", token(person));
        EXPECT_TRUE(std::regex_match(line, std::regex(hidden(person.size())))) << line;
        for (const std::string_view key : readableKeys()) {
            const std::string member = "{\"" + std::string(key) + "\":\"" + person + "\"}";
            const auto shape = shownText("{}", json(member));
            EXPECT_EQ(shape.find(person), std::string::npos) << shape;
            EXPECT_EQ(hashesIn(shape).size(), 1u) << shape;
        }
    }
    for (const std::string still : {"E500", "invalid_grant", "1.2.3", "app-recargas", "v10.2-rc1",
                                    "a1-b2-c3-d4", "12--34", "2024", "ENE"}) {
        EXPECT_TRUE(isShortToken(still)) << still;
        EXPECT_EQ(shownText("{}", token(still)), still);
        EXPECT_EQ(shownText("{}", json(R"({"status":")" + still + R"("})")),
                  R"({"status":")" + still + R"("})");
    }
}

// A URL made of the host's settings shows as made, without the user and password its base URL
// may carry and with nothing else cut: the authority ends where the HTTP client ends it, so an
// "@" in the path, query or fragment stays. A URL the client would not read shows as an
// outside value (null below), in a failure's plain text too.
TEST(LineTextTest, AMadeUrlShowsWithoutItsUserInfo) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"http://user:Secret@127.0.0.1:8080/dev/x", "http://127.0.0.1:8080/dev/x"},
        {"https://user@api.example.test/dev/x?type=complete",
         "https://api.example.test/dev/x?type=complete"},
        {"https://api.example.test/dev/x?type=complete",
         "https://api.example.test/dev/x?type=complete"},
        {"http://127.0.0.1:8080/dev/x?to=ana@b.test", "http://127.0.0.1:8080/dev/x?to=ana@b.test"},
        {"http://127.0.0.1:8080/dev/~ana@b/x", "http://127.0.0.1:8080/dev/~ana@b/x"},
        {"http://127.0.0.1:8080/dev/x#frag@x", "http://127.0.0.1:8080/dev/x#frag@x"},
        {"http://u:S@127.0.0.1:8080/dev/x?to=ana@b.test#f@x",
         "http://127.0.0.1:8080/dev/x?to=ana@b.test#f@x"},
        {"http://u:S@h?to=a@b", "http://h?to=a@b"},
        {"http:/u:S@h/dev/x", "http:/h/dev/x"},
        {"HTTPS:///u:S@[::1]:8443/x", "HTTPS:///[::1]:8443/x"},
        {"http://@h:/x", "http://h:/x"},
        // The client refuses these, so where a user-info would end is unknown.
        {"http:u:S@h/dev/x", nullptr},
        {"user:pa://ss@host/dev/x", nullptr},
        {"user:Secret@host:80/dev/x", nullptr},
        {"http://us@r:Se/c?r#e@t@host/dev/x", nullptr},
        {"http://us@r:S@host/dev/x", nullptr},
        {"http:////u:S@h/x", nullptr},
        {"http://u:S@h:99999/x", nullptr},
        {"http://u:S@/x", nullptr},
        {"http://u:S@h/x y", nullptr},
        {"ftp://u:S@h/x", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::string shown = c.shown ? c.shown : shownText("{}", std::string(c.url));
        EXPECT_EQ(shownText("{}", madeUrl(c.url)), shown) << c.url;
        EXPECT_EQ(plainText("{}", madeUrl(c.url)), shown) << c.url;
    }
    // A plain text keeps a long URL whole, as it keeps any value; a line cuts it.
    const std::string longUrl = "http://h/" + std::string(kMaxShownBytes, 'x');
    EXPECT_EQ(plainText("{}", madeUrl("http://u:S@h/" + std::string(kMaxShownBytes, 'x'))),
              longUrl);
    EXPECT_TRUE(shownText("{}", madeUrl(longUrl))
                    .ends_with("... (" + std::to_string(longUrl.size()) + " bytes)"));
}

TEST(LineTextTest, ControlCharactersInShownTextAreEscaped) {
    EXPECT_EQ(shownText("a{}b", shown("x\ny\r\tz\x1b\xe2\x80\xa8")), "ax\\ny\\r\\tz\\u001b\\u2028b");
    EXPECT_EQ(shownText("line\nforged"), "line\\nforged");
}

TEST(LineTextTest, ALongTextIsCutAfterMaskingWithItsFullLength) {
    // A top-level array of names longer than a line: masked, then cut.
    std::string names = "[";
    for (int i = 0; i < 3000; ++i) names += std::string(i ? "," : "") + "\"Anacleta Zumarraga\"";
    names += "]";
    const auto line = shownText("list {}", json(names));
    EXPECT_EQ(line.find("Anacleta"), std::string::npos);
    // The note is found at the line's end: a regular expression over the whole 16 KB line
    // recurses past what a thread sanitizer allows.
    // The full length is that of the masked text: 5 + 3000 masks of 20 bytes, commas, brackets.
    const std::size_t maskBytes = std::string("\"<18 bytes #hhhh>\"").size();
    const std::string note = "... (" + std::to_string(5 + 3000 * maskBytes + 2999 + 2) + " bytes)";
    ASSERT_GT(line.size(), note.size());
    EXPECT_EQ(line.substr(line.size() - note.size()), note);
    EXPECT_LE(line.size(), kMaxShownBytes + 32);

    // A cut never splits a UTF-8 character and never loses the note.
    const std::string accents(kMaxShownBytes, 'a');
    const auto cut = shownText("{}{}", shown(accents.substr(1)), shown("\xc3\xa9\xc3\xa9"));
    EXPECT_EQ(cut, accents.substr(1) + "... (" + std::to_string(kMaxShownBytes + 3) + " bytes)");
}

TEST(LineTextTest, AFailureShowsItsTypeAndOnlyTheLibrarysWords) {
    const auto made = madeFailure("BadResponse", "HTTP {} on {}: {}", 409, shown("createUser"),
                                  json(R"({"error":"E409","message":"Ana ya tiene cuenta"})"));
    EXPECT_EQ(made.message(),
              R"(HTTP 409 on createUser: {"error":"E409","message":"Ana ya tiene cuenta"})");
    EXPECT_TRUE(std::regex_match(
        shownText("{}", made),
        std::regex(R"(BadResponse: HTTP 409 on createUser: \{"error":"E409","message":)" +
                   quotedHidden(19) + R"(\})")))
        << shownText("{}", made);
    // A failure from outside (an exception's text) shows its type and its message's length.
    const Failure outside("std::runtime_error", std::string("Anacleta"));
    EXPECT_TRUE(std::regex_match(shownText("{}", outside), std::regex("std::runtime_error: " + hidden(8))));
    EXPECT_EQ(shownText("{}", Failure("NoMessage", std::optional<std::string>())), "NoMessage");
}

TEST(LineTextTest, AShownValueMadeOnceShowsAsItWouldEachTime) {
    const std::string list = R"([{"idApp":"a1","name":"Ana"},{"idApp":"a2","name":"Eva"}])";
    const ShownValue kept{json(list)};
    EXPECT_EQ(shownText("list {}", kept), shownText("list {}", json(list)));
    std::string big = "[";
    for (int i = 0; i < 4000; ++i) big += std::string(i ? "," : "") + R"({"idApp":"a1"})";
    big += "]";
    const ShownValue keptBig{json(big)};
    EXPECT_EQ(shownText("list {}", keptBig), shownText("list {}", json(big)));
}

}  // namespace
}  // namespace tarvo::foundation::text

// The account, password, PIN and profile-metadata operations over the real identity topics
// and the mock's identity and PIN backends: the request as published, the value or failure the
// host receives, the lines, and values that would break hand-built JSON.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StartedLibrary.hpp"

namespace tarvo::facade::testing {
namespace {

using Text = std::optional<std::string>;

using AccountOperationsTest = StartedLibrary;

TEST_F(AccountOperationsTest, AccountRequestsAnswerYesOrNoAndTheLogSaysWhy) {
    run([&] {
        signIn();  // a password change needs a session
        struct Case {
            const char* name;
            std::function<foundation::rx::Single<bool>()> call;
            const char* topic;
            const char* parameters;
            bool expected;
        };
        const Case cases[] = {
            {"forgotPassword", [&] { return api.forgotPassword("demo.user"); }, "forgotPassword",
             R"({"username":"demo.user"})", true},
            // Arguments name, phone, e-mail; keys name, e-mail, phone.
            {"createUser", [&] { return api.createUser("Ana", "5512345678", "ana@example.test"); },
             "createUser", R"({"name":"Ana","emailAddress":"ana@example.test","phoneNumber":"5512345678"})",
             false},  // the sign-up's code goes through a topic only a host serves
            {"confirmForgotPassword",
             [&] { return api.confirmForgotPassword("demo.user", "000000", "Nueva-1"); },
             "confirmForgotPassword",
             R"({"username":"demo.user","confirmationCode":"000000","password":"Nueva-1"})", false},
            {"confirmForgotPassword",
             [&] { return api.confirmForgotPassword("demo.user", "123456", "Nueva-1"); },
             "confirmForgotPassword",
             R"({"username":"demo.user","confirmationCode":"123456","password":"Nueva-1"})", true},
            {"changePassword", [&] { return api.changePassword("wrong", "x"); }, "changePassword",
             R"({"previousPassword":"wrong","newPassword":"x"})", false},
            // A quote and a backslash are escaped, so the service reads the password as typed.
            {"changePassword", [&] { return api.changePassword("Nueva-1", R"(Pw"\q-largo)"); },
             "changePassword", R"({"previousPassword":"Nueva-1","newPassword":"Pw\"\\q-largo"})",
             true},
        };
        for (const auto& c : cases) {
            const auto seen = spy(c.topic);
            log.log().clear();
            const auto outcome = await(c.call());
            ASSERT_TRUE(outcome.value) << c.name << " " << outcome.failureMessage();
            EXPECT_EQ(*outcome.value, c.expected) << c.name << " " << c.parameters;
            ASSERT_EQ(seen->size(), 1u) << c.name;
            EXPECT_EQ(seen->back().id(), "11111");
            EXPECT_EQ(seen->back().headers(), Text(""));
            EXPECT_EQ(seen->back().parameters(), Text(c.parameters)) << c.name;

            const Lines printed = lines();
            ASSERT_GE(printed.size(), 2u) << c.name;
            // The answer comes back under the id the facade asked under, which shows.
            const std::string answerLine =
                "respuesta " + std::string(c.name) + ":ResponseMessage(id=11111, result=";
            const auto at = std::find_if(printed.begin(), printed.end(), [&](const auto& l) {
                return startsWith(l, "respuesta " + std::string(c.name) + ":");
            });
            ASSERT_NE(at, printed.end()) << c.name;
            if (c.expected) {
                EXPECT_TRUE(startsWith(*at, answerLine)) << *at;
                EXPECT_NE(at->find(", error=null)"), std::string::npos) << *at;
            } else {
                // The refusal's text form follows the answer line.
                EXPECT_NE(at->find("result=null, error="), std::string::npos) << *at;
                ASSERT_NE(at + 1, printed.end());
                EXPECT_NE(at->find(*(at + 1)), std::string::npos) << *(at + 1);
            }
            // Passwords and codes never reach a line.
            for (const auto& line : printed) {
                EXPECT_EQ(line.find("Nueva-1"), std::string::npos) << line;
                EXPECT_EQ(line.find("123456\""), std::string::npos) << line;
            }
        }
        // The recovery answer's user name is printed: this answer has none.
        log.log().clear();
        await(api.forgotPassword("demo.user"));
        const Lines printed = lines();
        ASSERT_GE(printed.size(), 2u);
        EXPECT_TRUE(startsWith(printed[printed.size() - 2], "respuesta forgotPassword:"));
        EXPECT_EQ(printed.back(), "null");
    });
}

TEST_F(AccountOperationsTest, PinRequestsReadTheirRecordAndFailOnARefusal) {
    run([&] {
        // Without a session the service refuses: the host's stream fails with its reason.
        const auto refused = await(api.validateNip("4321"));
        ASSERT_TRUE(refused.failure);
        const std::string reason = refused.failure->messageOrNull();
        EXPECT_FALSE(reason.empty());
        // The refusal's type shows, and its message when the library made it.
        EXPECT_TRUE(hasLine("Internal Error validateNip:" + inLine(*refused.failure)));

        signIn();
        struct Case {
            const char* name;
            std::function<foundation::rx::Single<bool>()> call;
            const char* topic;
            const char* parameters;
            const char* label;
            bool expected;
        };
        const Case cases[] = {
            {"createNip", [&] { return api.createNip("4321"); }, "createNIP", R"({"value":"4321"})",
             "createNIP", true},
            {"validateNip", [&] { return api.validateNip("4321"); }, "validateNIP",
             R"({"nip":"4321"})", "validateNip", true},
            {"validateNip", [&] { return api.validateNip("43\"21"); }, "validateNIP",
             R"({"nip":"43\"21"})", "validateNip", false},
        };
        for (const auto& c : cases) {
            const auto seen = spy(c.topic);
            log.log().clear();
            const auto outcome = await(c.call());
            ASSERT_TRUE(outcome.value) << c.parameters << " " << outcome.failureMessage();
            EXPECT_EQ(*outcome.value, c.expected) << c.parameters;
            ASSERT_EQ(seen->size(), 1u);
            const std::string id = seen->back().id();
            EXPECT_TRUE(id.find_first_not_of("-0123456789") == std::string::npos) << id;
            EXPECT_EQ(seen->back().headers(), std::nullopt);
            EXPECT_EQ(seen->back().parameters(), Text(c.parameters));

            const Lines printed = lines();
            ASSERT_FALSE(printed.empty());
            EXPECT_EQ(printed.front(), "start operation " + std::string(c.name) + ":" + id);
            bool answerLine = false;
            for (const auto& line : printed) {
                answerLine |= startsWith(line, id + " ZuriRuvuvuziVuvazuza:::" + c.label);
                // The operation id is random digits and a hidden value's hash random hex, either
                // may spell the PIN by chance: only the rest of the line must not show it.
                std::string rest = platform::headless::shownPartOf(line);
                for (auto at = rest.find(id); at != std::string::npos; at = rest.find(id)) {
                    rest.erase(at, id.size());
                }
                EXPECT_EQ(rest.find("4321"), std::string::npos) << line;
            }
            EXPECT_TRUE(answerLine);
        }
    });
}

TEST_F(AccountOperationsTest, MetadataPassesTheServiceAnswerThrough) {
    run([&] {
        const auto refused = await(api.queryMetadataFromProfile("color"));
        ASSERT_TRUE(refused.failure);

        signIn();
        const auto writes = spy("addMetadataToProfile");
        const auto written = await(api.addMetadataToProfile("color", R"(azul "claro")"));
        ASSERT_TRUE(written.value && *written.value) << written.failureMessage();
        EXPECT_EQ(**written.value, R"(azul "claro")");
        ASSERT_EQ(writes->size(), 1u);
        EXPECT_EQ(writes->back().id(), "1");
        EXPECT_EQ(writes->back().headers(), std::nullopt);
        EXPECT_EQ(writes->back().parameters(), Text(R"({"key":"color","value":"azul \"claro\""})"));

        const auto queries = spy("queryMetadataFromProfile");
        const auto read = await(api.queryMetadataFromProfile("color"));
        ASSERT_TRUE(read.value && *read.value) << read.failureMessage();
        EXPECT_NE((*read.value)->find(R"("value":"azul \"claro\"")"), std::string::npos)
            << **read.value;
        ASSERT_EQ(queries->size(), 1u);
        EXPECT_EQ(queries->back().parameters(), Text(R"({"key":"color"})"));
    });
}

}  // namespace
}  // namespace tarvo::facade::testing

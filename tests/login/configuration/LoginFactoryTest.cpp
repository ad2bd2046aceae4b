/*
 * Checks how the login factory puts its topics on the bus and primes the secure store, mostly by
 * comparing exact log lines. Start-up first acknowledges the twenty topics in a fixed order and
 * then writes a first state, so the expected lines are built from one ordered list. The other
 * tests cover requests without parameters, topic names in another case, and repeated start-ups,
 * where a duplicate subscription would show as a second answer or a second backend request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IdentityScene.hpp"
#include "LoginBusFixture.hpp"
#include "bus/BusTestSupport.hpp"
#include "login/HiddenValue.hpp"

namespace tarvo::login::testing {
namespace {

using Lines = std::vector<std::string>;

// The order is the order of registration and is compared line by line. The tests below also use
// the count 20 as a literal, so a topic added here means changing those too.
const std::vector<std::string> kTopics{"login",
                                       "getUserInfo",
                                       "getToken",
                                       "changePassword",
                                       "forgotPassword",
                                       "confirmForgotPassword",
                                       "createUser",
                                       "logout",
                                       "createDevice",
                                       "createProfile",
                                       "addMetadataToProfile",
                                       "queryMetadataFromProfile",
                                       "sendVerificationCode",
                                       "removeToken",
                                       "createNIP",
                                       "validateNIP",
                                       "getUserInfoComplete",
                                       "getProfile",
                                       "generateOTPT",
                                       "validateOTPT"};

// Only login has "de" in its line: "Servicio de login suscrito correctamente", but "Servicio
// getToken suscrito correctamente".
Lines acknowledgements() {
    Lines lines;
    for (const auto& topic : kTopics) {
        lines.push_back(topic == "login" ? "Servicio de login suscrito correctamente"
                                         : "Servicio " + topic + " suscrito correctamente");
    }
    return lines;
}

// Adds nothing to the fixture; TEST_F takes the suite's name from the class.
class LoginFactoryTest : public LoginBusFixture {};

TEST_F(LoginFactoryTest, RegistrationAcknowledgesEveryTopicInOrderThenPrimesTheStore) {
    run([&] {
        LoginFactory::shared().initLoginServiceFactory();
        const Lines lines = log->lines();
        // At least 21 lines are needed: the range below takes the first 20 and lines[20] is the
        // one after them.
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 20), acknowledgements());
        // The store is written only after the last topic has been acknowledged.
        EXPECT_EQ(lines[20], "llegando a SET_STATE_ENCRYPTED dentro de subscribe");
        EXPECT_EQ(keychain->size(), 1u);  // the empty state under "foo"
    });
}

TEST_F(LoginFactoryTest, WithoutTheSecureStoreTheTopicsStayRegisteredAndStartUpFails) {
    run(
        [&] {
            // Caught by hand instead of with EXPECT_THROW, because the message of the failure is
            // checked too.
            try {
                LoginFactory::shared().initLoginServiceFactory();
                ADD_FAILURE() << "no failure";
            } catch (const foundation::Failure& failure) {
                EXPECT_EQ(failure.messageOrNull(), "No fué posible almacenar el token");
            }
            // The failure comes after registration: all acknowledgements are there and no store
            // line follows them.
            EXPECT_EQ(log->lines(), acknowledgements());
            // Served, and failing at the first store access.
            EXPECT_EQ(errorOf(ask("getToken", "")), "No fué posible obtener el token");
        },
        false);
}

TEST_F(LoginFactoryTest, RequiredParametersMissingAnswerAFailureWithoutMessage) {
    run([&] {
        LoginFactory::shared().initLoginServiceFactory();
        for (const auto& topic : kTopics) {
            // These five topics accept absent parameters; the other fifteen must refuse them.
            if (topic == "getUserInfo" || topic == "getToken" || topic == "logout" ||
                topic == "getUserInfoComplete" || topic == "getProfile")
                continue;
            // Cleared for each topic, so the exact comparison below sees the lines of one request
            // only.
            log.log().clear();
            const auto answer = ask(topic, std::nullopt, "id-" + topic);
            ASSERT_TRUE(answer.error()) << topic;
            // The failure carries no message, yet its text() is not lost: it is the last line
            // expected in the log.
            EXPECT_FALSE(answer.error()->message()) << topic;
            Lines expected{"Request id from subscriber to " + topic + ":" + hidden("id-" + topic)};
            // This topic logs its parameters before checking them, so it has one line more, with
            // "null" for the absent text.
            if (topic == "confirmForgotPassword") expected.push_back("s.parameters:null");
            expected.push_back("Ocurrió un error en " + topic + " dentro del subscribe");
            expected.push_back(answer.error()->text());
            EXPECT_EQ(log->lines(), expected);
            // The request lines are information; the failure line and its text are errors.
            const auto entries = log->entries();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // The last two entries must be errors and those before them information. With
                // three entries only index 0 is information (0 + 2 < 3); with the four of
                // confirmForgotPassword, indexes 0 and 1 are.
                EXPECT_EQ(entries[i].first, i + 2 < entries.size() ? platform::LogLevel::info
                                                                   : platform::LogLevel::error)
                    << entries[i].second;
            }
        }
        // No topic may contact the backend before its parameters have been checked.
        EXPECT_TRUE(backend.requests().empty());
    });
}

TEST_F(LoginFactoryTest, TopicsAreMatchedWithoutRegardToCaseAndPrintedAsRegistered) {
    run([&] {
        LoginFactory::shared().initLoginServiceFactory();
        log.log().clear();
        // Published as "LOGIN", but the log lines below must show the registered spelling "login".
        const auto answer = ask("LOGIN", std::nullopt, "A7");
        EXPECT_TRUE(answer.error());
        EXPECT_EQ(log->lines().front(), "Request id from subscriber to login:" + hidden("A7"));
        EXPECT_EQ(log->lines()[1], "Ocurrió un error en login dentro del subscribe");
    });
}

TEST_F(LoginFactoryTest, ASecondStartUpAddsNoSubscriptionAndPrimesTheStoreAgain) {
    backend.script("POST", "/dev/tarvoID/oauth2/token",
                   mockbackend::Answer::json(200, tokenAnswer("ana", kFuture)));
    run([&] {
        LoginFactory::shared().initLoginServiceFactory();
        log.log().clear();
        LoginFactory::shared().initLoginServiceFactory();
        // The first line is already the store's, so no topic was acknowledged again, while the
        // store was still primed a second time.
        EXPECT_EQ(log->lines().at(0), "llegando a SET_STATE_ENCRYPTED dentro de subscribe");
        EXPECT_FALSE(log->contains("suscrito correctamente"));

        // A topic subscribed twice would answer twice and sign in twice; both counts are checked.
        EXPECT_EQ(answers("login", R"({"username":"ana","password":"Pw-secret-1"})").size(), 1u);
        EXPECT_EQ(backend.requests().size(), 1u);  // one sign-in reached the backend
    });
}

// The mark follows the bus: topics taken back from it are served again by the next start-up,
// once.
TEST_F(LoginFactoryTest, TopicsTakenBackFromTheBusAreServedAgainByTheNextStartUp) {
    backend.script("POST", "/dev/tarvoID/oauth2/token",
                   mockbackend::Answer::json(200, tokenAnswer("ana", kFuture)));
    run([&] {
        {
            // Lives only for this block: the topics registered inside it are gone from the bus
            // when it ends, although the factory has already run once.
            bus::testing::SubscriptionsTakenBack takenBack;
            LoginFactory::shared().initLoginServiceFactory();
        }
        log.log().clear();
        LoginFactory::shared().initLoginServiceFactory();
        const Lines lines = log->lines();
        ASSERT_GT(lines.size(), 20u);
        // All twenty topics are acknowledged anew, in the same order as at a first start-up.
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 20), acknowledgements());

        // Served once again: one answer, and one sign-in at the backend.
        EXPECT_EQ(answers("login", R"({"username":"ana","password":"Pw-secret-1"})").size(), 1u);
        EXPECT_EQ(backend.requests().size(), 1u);
    });
}

}  // namespace
}  // namespace tarvo::login::testing

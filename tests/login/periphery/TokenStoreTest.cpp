/*
 * Follows the session token through saving, reading, removal and expiry. The token service keeps
 * it as text under one state id in the encrypted store, so the refusal switch of the keychain and
 * a missing catalogue show up in its answers. Refused writes give false, a missing store handler
 * makes the call throw, and an absent token or a store error fails the stream. Expiry is judged
 * from the exp in the access token against the manual clock; the last test covers the comparison
 * of seconds by itself.
 */
#include "login/periphery/service/SivlanTokenManagementService.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IdentityRoutes.hpp"
#include "PeripheryFixture.hpp"
#include "bus/service/Bus.hpp"
#include "login/periphery/service/LocalStorageService.hpp"
#include "login/periphery/service/SivlanDateUtilService.hpp"
#include "login/periphery/service/SivlanEventBusClientService.hpp"

namespace tarvo::login::testing {
namespace {

using mockbackend::IdentityRoutes;

class TokenStoreTest : public PeripheryFixture {
  protected:
    static SivlanTokenManagementService& tokens() { return SivlanTokenManagementService::shared(); }

    // A default token whose access token carries exp 1'700'000'100. Passing nullopt leaves out the
    // refresh token, which is then stored as null.
    static TokenData token(std::optional<std::string> refresh = "refresh-demo.user-9") {
        TokenData t;
        t.accessToken = IdentityRoutes::accessToken("demo.user", 1'700'000'100);
        t.expiresIn = 3600;
        t.idToken = "id-token";
        t.refreshToken = std::move(refresh);
        t.tokenType = "Bearer";
        return t;
    }

    // Dereferences the value without settling the stream first, so it works only because the store
    // answers within the call.
    static std::string stored() { return *LocalStorageService().getState("tokenActual").value(); }
};

TEST_F(TokenStoreTest, SavedTokensReadBackAndRemovalBlanksThem) {
    run([&] {
        // Reading fails the same way before and after the repository is initialized: setting it up
        // does not create a token.
        EXPECT_EQ(failureOf(tokens().getToken()), "No existe token");
        EXPECT_TRUE(SivlanEventBusClientService().initializeRepository());
        EXPECT_EQ(failureOf(tokens().getToken()), "No existe token");

        // The second round overwrites the first token with one that has no refresh token, so an
        // old refresh token must not survive the save.
        for (const auto& refresh :
             {std::optional<std::string>("refresh-demo.user-9"), std::optional<std::string>()}) {
            const TokenData saved = token(refresh);
            ASSERT_TRUE(tokens().saveToken(saved));
            EXPECT_EQ(valueOf(tokens().getToken()), saved);
        }
        // Stored with single quotes in place of double quotes; numbers and null stay bare.
        EXPECT_THAT(stored(), ::testing::StartsWith("{'access_token':'"));
        EXPECT_THAT(stored(), ::testing::HasSubstr("'expires_in':3600,"));
        EXPECT_THAT(stored(), ::testing::HasSubstr("'refresh_token':null,"));

        // Removal writes an empty text instead of deleting the entry, and reading takes an empty
        // text for no token.
        EXPECT_TRUE(tokens().removeToken());
        EXPECT_EQ(stored(), "");
        EXPECT_EQ(failureOf(tokens().getToken()), "No existe token");
    });
}

TEST_F(TokenStoreTest, RefusedWritesAreReportedAsSuch) {
    run([&] {
        // Stored while writes still work; the last check needs this token to have something to
        // read.
        ASSERT_TRUE(tokens().saveToken(token()));
        keychain->setRefuseWrites(true);
        EXPECT_FALSE(tokens().saveToken(token()));
        // The token is still there: removal did not blank it and says so.
        EXPECT_FALSE(tokens().removeToken());
        // Initializing answers true even while writes are refused, and the token stored earlier
        // survives it.
        EXPECT_TRUE(SivlanEventBusClientService().initializeRepository());
        keychain->setRefuseWrites(false);
        EXPECT_EQ(valueOf(tokens().getToken()), token());
    });
}

TEST_F(TokenStoreTest, WithoutTheCatalogueEveryOperationThrows) {
    run(
        [&] {
            // Returns the message instead of asserting, so that the four operations can share it.
            // The services put their own sentence in place of the bus's message about the
            // unregistered topic.
            auto message = [](const auto& operation) {
                try {
                    operation();
                } catch (const foundation::Failure& failure) {
                    return failure.messageOrNull();
                }
                // A lambda without a declared return type must deduce the same type from both
                // returns, hence the explicit std::string.
                return std::string("<nothing thrown>");
            };
            EXPECT_EQ(message([] { tokens().getToken(); }), "No fué posible obtener el token");
            EXPECT_EQ(message([] { tokens().saveToken(token()); }),
                      "No fué posible almacenar el token");
            // Removal reports the same sentence as saving.
            EXPECT_EQ(message([] { tokens().removeToken(); }), "No fué posible almacenar el token");
            EXPECT_EQ(message([] { SivlanEventBusClientService().initializeRepository(); }),
                      "No fué posible almacenar el token");
        },
        false);
}

TEST_F(TokenStoreTest, AStoreAnswerWithoutResultFailsTheReadWithItsMessage) {
    run(
        [&] {
            // A store whose reading fails answers with an error and no result.
            bus::Bus::bus().subscribe("GET_STATE_ENCRYPTED", [](const bus::RequestMessage& r) {
                return foundation::rx::Single<bus::ResponseMessage>::just(
                    bus::ResponseMessage("GET_STATE_ENCRYPTED" + r.id(), std::nullopt,
                                         foundation::Failure("no se pudo leer")));
            });
            // The error travels through the stream here, unlike in the test above, where nobody
            // serves the topic and the call itself throws.
            EXPECT_EQ(failureOf(tokens().getToken()), "no se pudo leer");
        },
        false);
}

TEST_F(TokenStoreTest, ExpiryIsJudgedAgainstTheClockWithoutMargin) {
    run([&] {
        const std::int64_t exp = 1'700'000'100;  // the payload's "exp" of token()
        struct Case {
            std::int64_t nowMillis;
            bool expired;
        };
        // The token expires strictly after exp: at exp * 1000 milliseconds it is still valid, one
        // millisecond later it is not. The millisecond case would fail if the clock were cut down
        // to whole seconds.
        for (const Case& c : {Case{(exp - 1) * 1000, false}, Case{exp * 1000, false},
                              Case{exp * 1000 + 1, true}, Case{(exp + 1) * 1000, true}}) {
            clock->set(c.nowMillis);
            EXPECT_EQ(tokens().isTokenExpired(token()), c.expired) << c.nowMillis;
        }
        TokenData unreadable = token();
        unreadable.accessToken = "no-dots";
        // An unreadable token is neither expired nor valid: the question itself throws.
        EXPECT_THROW(tokens().isTokenExpired(unreadable), foundation::Failure);
    });
}

TEST(DateUtilTest, ReadsDecimalSecondsOnly) {
    // The clock counts milliseconds, so 10'500 stands for 10.5 seconds in the comparisons below.
    auto clock = std::make_shared<platform::headless::ManualClock>(10'500);
    SivlanDateUtilService dates(clock);
    // Opened right before the first call, because the whole captured log is compared after it.
    platform::headless::ScopedLogCapture log;
    EXPECT_TRUE(dates.isDateExpired("10"));
    // The expiry and the clock both show, so a reader can tell why a session counts as expired.
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"10.000", "10.500"}));
    // 1.04e1 is 10.4 and lies before 10.5, so it has expired; 10.5 itself equals the clock and has
    // not.
    EXPECT_TRUE(dates.isDateExpired("1.04e1"));
    EXPECT_FALSE(dates.isDateExpired("10.5"));
    EXPECT_FALSE(dates.isDateExpired("+11"));
    EXPECT_TRUE(dates.isDateExpired("-3"));
    // The text must be a decimal number to its last character. Hexadecimal, inf and nan, which
    // strtod would accept, are refused, and so are an unfinished exponent and a trailing blank.
    for (const char* text : {"abc", "", "0x10", "inf", "nan", "1e", "10 "}) {
        EXPECT_THROW(dates.isDateExpired(text), foundation::record::NumberFormatFailure) << text;
    }
}

}  // namespace
}  // namespace tarvo::login::testing

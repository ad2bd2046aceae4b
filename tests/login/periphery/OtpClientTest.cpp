/*
 * Plays the host on the bus and checks how the one-time-password client turns a call into a
 * message on a request topic, and a separate message on a reply topic into the call's result. The
 * client has to listen on the reply topic before it sends, because the host here can publish its
 * reply from inside the request handler. The direct answer to the request is logged, while the
 * outcome comes from the reply. After a reply, good or bad, or a request that could not go out,
 * the reply topic must be without a listener again.
 */
#include "login/periphery/service/ExternalOTPService.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PeripheryFixture.hpp"
#include "bus/service/Bus.hpp"

namespace tarvo::login::testing {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Single;

// A host serving a request topic: keeps each request's parameters and, when it has a reply,
// publishes it on the reply topic while it handles the request, as hosts do.
class OtpClientTest : public PeripheryFixture {
  protected:
    // The handler captures this, so the bus must not call it once the fixture is gone; the reply
    // topic is captured as a copy. A request without parameters is recorded as the text null. The
    // reply is published before recibido is returned, so it goes out while the request is still
    // unanswered.
    void serve(const std::string& topic, const std::string& replyTopic) {
        bus::Bus::bus().subscribe(topic, [this, replyTopic](const RequestMessage& request) {
            received.push_back(request.parameters().value_or("null"));
            if (reply) {
                auto answers =
                    bus::Bus::bus().publishAsync(replyTopic, RequestMessage("h1", "", *reply));
                answers.subscribe([this](const ResponseMessage& a) { hostAnswers.push_back(a); });
            }
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), "recibido"));
        });
    }

    // Whether anybody still listens on the topic.
    static bool served(const std::string& topic) {
        // Publishing on a topic without a handler throws, which is what the probe relies on. A
        // listener that does exist receives the probe like any other message, so a true result has
        // side effects.
        try {
            bus::Bus::bus().publishAsync(topic, RequestMessage("probe", "", "{}"));
            return true;
        } catch (const foundation::Failure&) {
            return false;
        }
    }

    std::vector<std::string> received;
    std::vector<ResponseMessage> hostAnswers;
    std::optional<std::string> reply;
};

TEST_F(OtpClientTest, GenerationSendsTheShortenedNumberAndDeliversTheHostsReply) {
    run([&] {
        serve("GENERAR_OTP_T", "GENERAR_OTP_T_RESPONSE");
        reply = R"({"responseCode":"0","isMercova":false,"ivrPhoneNumber":"5550001111"})";
        // The first three characters are dropped: 5215512345678 goes out as 5512345678.
        auto result = ExternalOTPService().sendOTPRequest("5215512345678");
        // Nothing has pumped the main queue yet, so the request must reach the host within the
        // call.
        EXPECT_EQ(received, std::vector<std::string>{R"({"mdn":"5512345678"})"});
        EXPECT_TRUE(log->contains(R"(requestSend:{"mdn":")" + hidden("5512345678") + R"("})"));
        const auto answer = valueOf(result);
        EXPECT_EQ(answer.ivrPhoneNumber, "5550001111");
        EXPECT_EQ(answer.responseMessage, std::nullopt);
        // The host's own message gets OK back under the id it was sent with, h1.
        ASSERT_EQ(hostAnswers.size(), 1u);
        EXPECT_EQ(hostAnswers[0].id(), "h1");
        EXPECT_EQ(hostAnswers[0].result(), "OK");
        EXPECT_FALSE(served("GENERAR_OTP_T_RESPONSE"));
        EXPECT_TRUE(log->contains("respuesta sendOTPRequest:" + hidden("recibido")));
    });
}

TEST_F(OtpClientTest, ValidationSendsNumberAndCodeOnly) {
    run([&] {
        serve("VALIDAR_OTP_T", "VALIDAR_OTP_T_RESPONSE");
        reply = R"({"responseCode":"0","responseMessage":null,"isOtpValid":true})";
        ValidateOTPTDataChild data;
        // Dropping three characters leaves an empty number, which is still sent and is logged as 0
        // bytes. The user name set below stays out of the request.
        data.mdn = "521";
        data.otp = "otp-775533";
        data.userName = "ana";
        EXPECT_TRUE(valueOf(ExternalOTPService().validateOTP(data)).isOtpValid);
        EXPECT_EQ(received, std::vector<std::string>{R"({"mdn":"","otp":"otp-775533"})"});
        EXPECT_TRUE(log->contains(R"(requestValidate:{"mdn":"<0 bytes>","otp":")" +
                                  hidden("otp-775533") + R"("})"));
    });
}

TEST_F(OtpClientTest, BadRepliesFailTheResultAndAreAnsweredWithTheFailure) {
    struct Case {
        std::optional<std::string> parameters;
        std::string failure;
    };
    // A reply without parameters, one with an unknown field and one that lacks a required field:
    // the reply is decoded strictly in both directions.
    const std::vector<Case> cases = {
        {std::nullopt, "Ocurrió un error interno"},
        {R"({"responseCode":"0","isMercova":false,"ivrPhoneNumber":"1","extra":1})",
         "Invalid JSON"},
        {R"({"responseCode":"0","isMercova":false})", "Field 'ivrPhoneNumber' is required"},
    };
    run([&] {
        serve("GENERAR_OTP_T", "GENERAR_OTP_T_RESPONSE");  // replies later, on its own
        for (const Case& c : cases) {
            auto result = ExternalOTPService().sendOTPRequest("52155");
            auto answers = bus::Bus::bus().publishAsync("GENERAR_OTP_T_RESPONSE",
                                                        RequestMessage("h2", "", c.parameters));
            std::vector<ResponseMessage> got;
            // Subscribing after publishing still yields the answer. got is checked after failureOf
            // has pumped the queue until the result settled.
            answers.subscribe([&](const ResponseMessage& a) { got.push_back(a); });
            EXPECT_THAT(failureOf(result), ::testing::HasSubstr(c.failure));
            ASSERT_EQ(got.size(), 1u);
            ASSERT_TRUE(got[0].error());
            // A bad reply ends the subscription too, so the next round's request starts with a new
            // one.
            EXPECT_FALSE(served("GENERAR_OTP_T_RESPONSE"));
        }
    });
}

TEST_F(OtpClientTest, RequestsThatCannotGoOutLeaveNoSubscriptionBehind) {
    run([&] {
        // Two characters are fewer than the three dropped from a number.
        EXPECT_THROW(ExternalOTPService().sendOTPRequest("52"), foundation::Failure);
        EXPECT_FALSE(served("GENERAR_OTP_T_RESPONSE"));
        // Nobody serves the request topic in this test, so publishing the request throws. Catching
        // by hand allows the message to be compared, which EXPECT_THROW does not.
        try {
            ExternalOTPService().sendOTPRequest("5215512345678");
            ADD_FAILURE() << "nothing thrown";
        } catch (const foundation::Failure& failure) {
            EXPECT_EQ(failure.messageOrNull(), "No topic is registered under key: GENERAR_OTP_T");
        }
        EXPECT_FALSE(served("GENERAR_OTP_T_RESPONSE"));
    });
}

}  // namespace
}  // namespace tarvo::login::testing

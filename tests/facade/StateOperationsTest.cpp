// Micro-app state over the real catalogue state topics (temporary database, in-memory secure
// store): both stores, the requests as published, escaping, the lines, and a refused request.
#include <gtest/gtest.h>

#include <string>

#include "StartedLibrary.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "bus/core/domain/MadeAnswer.hpp"
#include "facade/AnswerLines.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::facade::testing {
namespace {

class StateOperationsTest : public StartedLibrary {
  protected:
    bool set(const std::string& id, const std::string& data, bool encrypt) {
        const auto outcome = await(api.setState(id, data, encrypt));
        EXPECT_TRUE(outcome.value.has_value()) << outcome.failureMessage();
        return outcome.value.value_or(false);
    }
    std::string get(const std::string& id, bool encrypt) {
        const auto outcome = await(api.getState(id, encrypt));
        EXPECT_TRUE(outcome.value.has_value()) << outcome.failureMessage();
        return outcome.value.value_or("<failed>");
    }
};

TEST_F(StateOperationsTest, TheTwoStoresKeepSeparateTextsUnderOneId) {
    const std::string odd = "{\"k\":\"a\\\\b\"}\n'\xE2\x80\xA8";
    run([&] {
        // (write id, data, encrypt) then what each store reads under the id.
        EXPECT_EQ(get("s-1", false), "");
        EXPECT_EQ(get("s-1", true), "");
        EXPECT_TRUE(set("s-1", "plain", false));
        EXPECT_EQ(get("s-1", false), "plain");
        EXPECT_EQ(get("s-1", true), "");
        EXPECT_TRUE(set("s-1", "hidden", true));
        EXPECT_EQ(get("s-1", true), "hidden");
        EXPECT_EQ(get("s-1", false), "plain");
        EXPECT_TRUE(set("s-1", "second", false));
        EXPECT_EQ(get("s-1", false), "second");
        EXPECT_TRUE(set("s \"2\"", odd, false));
        EXPECT_EQ(get("s \"2\"", false), odd);
        EXPECT_TRUE(set("s \"2\"", odd, true));
        EXPECT_EQ(get("s \"2\"", true), odd);
        // The encrypted store's mark for "nothing kept" reads back as nothing.
        EXPECT_TRUE(set("s-3", "myValueDefault", true));
        EXPECT_EQ(get("s-3", true), "");
    });
}

TEST_F(StateOperationsTest, RequestsCarryTheFixedLabelAndTheTraceShowsNoKeptText) {
    run([&] {
        EXPECT_TRUE(set("pay-1", R"({"amount":"100","card":"4111"})", false));
        EXPECT_EQ(get("pay-1", false), R"({"amount":"100","card":"4111"})");
        EXPECT_TRUE(set("pay-1", "x", true));

        appmanagement::RequestBus written;
        written.idState = "pay-1";
        written.state = R"({"amount":"100","card":"4111"})";
        appmanagement::RequestBus read;
        read.idState = "pay-1";
        ASSERT_FALSE(publishedOn("SET_STATE").empty());
        EXPECT_EQ(publishedOn("SET_STATE").back().parameters(), foundation::record::write(written));
        EXPECT_EQ(publishedOn("GET_STATE").back().parameters(), foundation::record::write(read));
        for (const char* topic : {"SET_STATE", "GET_STATE", "SET_STATE_ENCRYPTED"}) {
            EXPECT_EQ(publishedOn(topic).back().id(), "11111") << topic;
            EXPECT_EQ(publishedOn(topic).back().headers(), "") << topic;
        }
        EXPECT_TRUE(logged("respuesta SET_STATE:ResponseMessage(id="));
        EXPECT_TRUE(logged("respuesta GET_STATE:ResponseMessage(id="));
        // The kept text shows only as its length and hash.
        EXPECT_TRUE(logged(inLine(std::string(R"({"amount":"100","card":"4111"})"))));
        EXPECT_FALSE(logged("4111"));
    });
}

// A write's answer lines show what the library made: the id it asked under, as the catalogue
// labels its answer, and the catalogue's own yes answer.
TEST_F(StateOperationsTest, AWritesAnswerShowsTheLibrarysIdAndAnswer) {
    const std::string yes = R"({"response":true})";
    run([&] {
        EXPECT_TRUE(set("s-1", "v", false));
        EXPECT_TRUE(hasLine("respuesta SET_STATE:ResponseMessage(id=SET_STATE11111, result=" + yes +
                            ", error=null)"))
            << ::testing::PrintToString(lines());
        EXPECT_TRUE(hasLine(yes));
    });
}

// The same answer line with other ids and results: an id shows only when it is the one the
// library asked under (alone or after the topic), a result only when the library wrote it.
TEST(StateAnswerLine, ShowsOnlyTheLibrarysIdAndResult) {
    const std::string yes = R"({"response":true})";
    const std::string hiddenYes = R"({"response":)" + platform::headless::hidden("true") + "}";
    struct Case {
        bus::ResponseMessage answer;
        std::string id;
        std::string result;
    };
    const Case cases[] = {
        {bus::MadeAnswer::make("SET_STATE11111", yes), "SET_STATE11111", yes},
        {bus::MadeAnswer::make("11111", yes), "11111", yes},
        {bus::ResponseMessage("SET_STATE11111", yes), "SET_STATE11111", hiddenYes},
        {bus::MadeAnswer::make("h-11111", yes), platform::headless::hidden("h-11111"), yes},
        {bus::ResponseMessage("GET_STATE11111", yes), platform::headless::hidden("GET_STATE11111"),
         hiddenYes},
    };
    for (const Case& c : cases) {
        const ShownAnswer shown = answerToOwnId(c.answer, "SET_STATE", "11111");
        EXPECT_EQ(foundation::text::shownText("{}", shown),
                  "ResponseMessage(id=" + c.id + ", result=" + c.result + ", error=null)");
    }
}

TEST_F(StateOperationsTest, ARefusedRequestIsFalseForAWriteAndAFailureForARead) {
    run([&] {
        for (const char* topic : {"SET_STATE", "GET_STATE"}) {
            bus::Bus::bus().intercept(topic, 1, [](const bus::RequestMessage& request) {
                return foundation::rx::Single<bus::ResponseMessage>::just(bus::ResponseMessage(
                    request.id(), std::nullopt, foundation::Failure("closed for the test")));
            });
        }
        const auto write = await(api.setState("s", "v", false));
        EXPECT_EQ(write.value, false) << write.failureMessage();
        const auto read = await(api.getState("s", false));
        ASSERT_TRUE(read.failure.has_value());
        EXPECT_NE(read.failure->messageOrNull().find("closed for the test"), std::string::npos);
        // The write's refusal is a line of its own: the failure as lines show it.
        EXPECT_TRUE(hasLine(inLine(*read.failure)));
        // The encrypted store still answers.
        EXPECT_EQ(get("s", true), "");
    });
}

}  // namespace
}  // namespace tarvo::facade::testing

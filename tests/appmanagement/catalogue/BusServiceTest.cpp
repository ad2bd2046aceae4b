/*
 * Exercises BusService against a real in-process bus. Each test body runs on a thread of its own,
 * plays the host through serve(), calls the service and compares the values emitted, the requests
 * recorded and the log lines printed. Requests and log belong to the fixture and outlast those
 * threads, so a test that compares whole line lists more than once clears the log in between. A
 * topic must be served before the call that should find it, because an unserved one counts as a
 * failure.
 */
#include "appmanagement/catalogue/periphery/service/BusService.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bus/service/Bus.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::appmanagement {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Observable;
using foundation::rx::Single;
using Lines = std::vector<std::string>;

class BusServiceTest : public ::testing::Test {
  protected:
    // A thread's bus keeps its topics for the thread's life: each test gets a fresh one.
    static void onFreshBus(const std::function<void()>& body) { std::thread(body).join(); }

    // Serves `topic` with `answer` (a result, or `error` when absent) and records requests.
    void serve(const std::string& topic, std::optional<std::string> answer,
               foundation::Failure error = foundation::Failure("no session")) {
        // The handler keeps a pointer to the fixture; that holds because onFreshBus joins the
        // thread before the test can end.
        bus::Bus::bus().subscribe(topic, [this, answer, error](const RequestMessage& request) {
            requests.push_back(request);
            if (answer) return Single<ResponseMessage>::just(ResponseMessage(request.id(), answer));
            return Single<ResponseMessage>::just(
                ResponseMessage(request.id(), std::nullopt, error));
        });
    }

    // The line of the bus's failure to reach an unserved topic, as the service prints it.
    static std::string unservedLine(const std::string& topic) {
        // Provokes the real failure rather than spelling out the bus's wording. It must run on the
        // test's bus thread while the topic is unserved, and it relies on the publish throwing at
        // once; otherwise "served" comes back and the comparison fails.
        try {
            bus::Bus::bus().publishAsync(topic, RequestMessage("x", "", ""));
        } catch (...) {
            return foundation::text::shownText(
                "{}", foundation::text::messageOf(foundation::Failure::fromCurrentException()));
        }
        return "served";
    }

    // Collects only what is emitted during the subscribe call itself, since the subscription is
    // dropped right after. A stream that answered later would give an empty list.
    template <class T>
    static std::vector<T> values(const Observable<T>& stream) {
        std::vector<T> got;
        stream.subscribe([&](const T& value) { got.push_back(value); }).dispose();
        return got;
    }

    // Declared before the service, so the capture is in place when the service is built and
    // outlives it.
    platform::headless::ScopedLogCapture log;
    std::vector<RequestMessage> requests;
    BusService service;
};

TEST_F(BusServiceTest, AppsUpdateWithoutHostIsLoggedAndYieldsTheEmptyText) {
    onFreshBus([&] {
        // One empty text, not an empty list: the stream must still emit a value after the failure.
        EXPECT_EQ(values(service.sendAppsUpdate()), Lines{""});
        EXPECT_EQ(log->lines(),
                  (Lines{"Avisando que hay apps nuevas sendAppsUpdate", "appsUpdate:::: Error ",
                         "null", unservedLine("appsUpdate")}));
        // The host need not serve "appsUpdate": nobody to tell is no fault.
        for (const auto& [level, text] : log->entries()) {
            EXPECT_EQ(level, platform::LogLevel::info) << text;
        }
    });
}

TEST_F(BusServiceTest, AppsUpdateReachesTheHostAsACompletedRequest) {
    onFreshBus([&] {
        serve("appsUpdate", "ignored");
        // The host's own answer, "ignored", is not passed on; a completed request gives this fixed
        // text.
        EXPECT_EQ(values(service.sendAppsUpdate()), Lines{"{'status':'delivered'}"});
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].id(), "appsUpdate");
        EXPECT_EQ(requests[0].headers(), "");
        // Compared as raw text, so the spacing inside the braces counts too.
        EXPECT_EQ(requests[0].parameters(), R"({  "appsUpdate":true })");
    });
}

// The three failure lines: where, the cause whole ("null" without one), then the message alone.
TEST_F(BusServiceTest, FailureLinesShowTheCauseWholeAndTheMessageAlone) {
    for (const auto& form : privacy::testing::failureForms()) {
        onFreshBus([&] {
            // The form is the failure itself and has no cause, hence "null" on the second line and
            // its message on the third.
            serve("getToken", std::nullopt, form.failure);
            EXPECT_EQ(values(service.getToken()), Lines{""});
            EXPECT_EQ(log->lines(), (Lines{"getToken:::: Error ", "null", form.message}))
                << form.what;
        });
        log.log().clear();
        onFreshBus([&] {
            // Now the form is the cause of another failure: its whole text moves to the second
            // line, and the third shows only the outer message, "read failed".
            serve("getToken", std::nullopt,
                  foundation::Failure("IOException", "read failed", form.failure));
            EXPECT_EQ(values(service.getToken()), Lines{""});
            EXPECT_EQ(log->lines(), (Lines{"getToken:::: Error ", form.text, "read failed"}))
                << form.what;
        });
        log.log().clear();
    }
}

TEST_F(BusServiceTest, TokenOrTheEmptyText) {
    onFreshBus([&] {
        EXPECT_EQ(values(service.getToken()), Lines{""});
        serve("getToken", std::nullopt);
        // Drops the lines of the unserved attempt above, so that the next check sees only those of
        // the host's "no session" answer.
        log.log().clear();
        EXPECT_EQ(values(service.getToken()), Lines{""});
        EXPECT_EQ(log->lines(), (Lines{"getToken:::: Error ", "null", "no session"}));
    });
    onFreshBus([&] {
        serve("getToken", "tok-1");
        EXPECT_EQ(values(service.getToken()), Lines{"tok-1"});
    });
}

TEST_F(BusServiceTest, BootInformationGathersRequestedProfileFieldsAndRequiredResources) {
    onFreshBus([&] {
        serve("getUserInfo", R"({"sub":"s-1","username":"ana"})");
        serve("b", "data-b");
        serve("usercard", "card");
        // Only b and UserCard should be loaded: a is not marked as required, and c is required but
        // unserved. UserCard is requested on the lower-case topic "usercard".
        Resources a, b, card, c;
        a.resource = "a";
        b.resource = "b";
        b.requiredLoad = true;
        card.resource = "UserCard";
        card.requiredLoad = true;
        c.resource = "c";  // required, but nobody serves it
        c.requiredLoad = true;
        auto boot =
            values(service.applicationBootInformation({"username", "email"}, {a, b, card, c}));
        ASSERT_EQ(boot.size(), 1u);
        // Of the two requested fields only username is in the user information; email is left out
        // rather than added empty, and sub is dropped because it was not requested.
        EXPECT_EQ(boot[0].profileInformation, (foundation::record::TextMap{{"username", "ana"}}));
        // The key keeps the resource's own spelling, "UserCard", and c is missing without spoiling
        // the others.
        EXPECT_EQ(boot[0].infoResource,
                  (foundation::record::TextMap{{"b", "data-b"}, {"UserCard", "card"}}));
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].id(), "id-getUserInfo");
        // The number counts the required resources, not places in the list: b stands second but
        // gets 0, because a is skipped.
        EXPECT_EQ(requests[1].id(), "id-getDataResources0");
        EXPECT_EQ(requests[2].id(), "id-getDataResources1");
        EXPECT_TRUE(log->contains("getDataResources:::: Error "));
        EXPECT_TRUE(log->contains(unservedLine("c")));
    });
}

TEST_F(BusServiceTest, BootInformationWithoutUserInformationStillCarriesTheResources) {
    Resources b;
    b.resource = "b";
    b.requiredLoad = true;
    // Nobody serves getUserInfo here, so the profile part fails and is logged while the resource
    // is still delivered.
    onFreshBus([&] {
        serve("b", "data-b");
        auto boot = values(service.applicationBootInformation({"username"}, {b}));
        ASSERT_EQ(boot.size(), 1u);
        EXPECT_TRUE(boot[0].profileInformation.empty());
        EXPECT_EQ(boot[0].infoResource, (foundation::record::TextMap{{"b", "data-b"}}));
        EXPECT_TRUE(log->contains("getProfileInformation:::: Error "));
    });
    onFreshBus([&] {
        // The requested field is present but holds an object instead of a text, which leaves the
        // profile empty and still yields one boot value.
        serve("getUserInfo", R"({"username":{"nested":1}})");
        auto boot = values(service.applicationBootInformation({"username"}, {}));
        ASSERT_EQ(boot.size(), 1u);
        EXPECT_TRUE(boot[0].profileInformation.empty());
        EXPECT_TRUE(boot[0].infoResource.empty());
    });
}

}  // namespace
}  // namespace tarvo::appmanagement

// Payments and photo requests over the real topics: the three requests the host serves.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StartedLibrary.hpp"

namespace tarvo::facade::testing {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Single;
using Text = std::optional<std::string>;

using PaymentOperationsTest = StartedLibrary;

TEST_F(PaymentOperationsTest, HostRequestsArePublishedAsTheHostExpectsAndFinishedOnce) {
    run([&] {
        struct Case {
            std::function<void()> call;
            const char* topic;
            const char* id;  // nullptr: a fresh one
            const char* parameters;
            const char* answerLine;
        };
        const Case cases[] = {
            {[&] { api.takePhoto(); }, "TAKE_PHOTO", "XXXX", "",
             "--------------------------ZuriRuvuvuziVuvazuza:::Response Take Photo"},
            {[&] { api.responsePayment("m1", "r"); }, "RESPONSE_PAYMENT", "m1", "r",
             "--------------------------ZuriRuvuvuziVuvazuza:::Response Payment"},
            {[&] { api.requestPayment(); }, "PAYMENT_SERVICE", nullptr,
             R"({"key":"value1","key2":"value2"})",
             "--------------------------ZuriRuvuvuziVuvazuza:::Payment"},
        };
        for (const auto& c : cases) {
            // Nobody serves the topic yet: a line, and the host's call returns.
            log.log().clear();
            c.call();
            EXPECT_EQ(lines(), Lines{"-------------------------Error:No topic is registered "
                                     "under key: " + std::string(c.topic)});

            // The host serves it (in lower case) and answers later, twice.
            std::vector<RequestMessage> received;
            std::string lower(c.topic);
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            bus::Bus::bus().subscribe(lower, [&](const RequestMessage& request) {
                received.push_back(request);
                return Single<ResponseMessage>::pending().first;
            });
            log.log().clear();
            c.call();
            c.call();
            ASSERT_EQ(received.size(), 2u) << c.topic;
            for (const auto& request : received) {
                if (c.id) {
                    EXPECT_EQ(request.id(), c.id);
                }
                EXPECT_EQ(request.headers(), Text(""));
                EXPECT_EQ(request.parameters(), Text(c.parameters));
            }
            if (!c.id) {
                EXPECT_NE(received[0].id(), received[1].id());
            }
            EXPECT_EQ(lines(), Lines{});
            const auto& first = received.front();
            first.emitter().onNext(ResponseMessage(first.id(), "ok"));
            first.emitter().onNext(ResponseMessage(first.id(), "again"));
            EXPECT_TRUE(first.emitter().isCompleted());
            EXPECT_EQ(lines(), Lines{c.answerLine});
        }
        EXPECT_TRUE(api.generateDisposable().isDisposed() == false);
    });
}

}  // namespace
}  // namespace tarvo::facade::testing

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"
#include "corefunctionality/configuration/CoreFunctionalityEnvironment.hpp"
#include "foundation/rx/Single.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/CountingHttpClient.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::corefunctionality::testing {

inline constexpr char kKey[] = "dummyKey0123456789dummyKey0123456789abcd";

using Headers = std::vector<std::pair<std::string, std::string>>;

// How a line shows an outside text: its length and the run's keyed hash of it.
inline std::string hidden(const std::string& value) {
    return foundation::text::shownText("{}", value);
}

// A port on which nothing listens.
inline int closedPort() {
    mockbackend::MockBackend gone;
    return gone.port();
}

// The gateways of one test: every endpoint on the mock (or on `baseUrl`), a main queue whose
// main thread is the creating thread, and one libcurl client that every gateway client shares.
// Make it on the thread that is to be the main thread.
struct Gateways {
    explicit Gateways(const std::string& baseUrl) {
        platform::SdkConfig config;
        config.paymentGateway.baseUrl = baseUrl;
        config.rechargeGateway.baseUrl = baseUrl;
        config.balanceService.baseUrl = baseUrl;
        config.apiGatewayKey = kKey;
        environment->config = config;
        environment->applicationDispatcher =
            std::make_shared<platform::MainThreadDispatcher>("applicationDispatcher", queue);
        environment->httpClient =
            std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue);
    }

    template <class Client>
    std::shared_ptr<Client> client() const {
        return std::make_shared<Client>(environment->httpClient, environment->applicationDispatcher,
                                        environment->config);
    }

    // Pumps the main queue until the stream has settled.
    template <class T>
    bool settle(const foundation::rx::Single<T>& stream) const {
        return queue->runUntil([&] { return stream.isSettled(); });
    }

    // The stream's value; fails the test when it fails or never settles.
    template <class T>
    T valueOf(const foundation::rx::Single<T>& stream) const {
        EXPECT_TRUE(settle(stream));
        if (stream.failure()) ADD_FAILURE() << "failed: " << stream.failure()->text();
        return stream.value() ? *stream.value() : T{};
    }

    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<tarvo::testing::HttpTraffic> traffic =
        std::make_shared<tarvo::testing::HttpTraffic>();
    std::shared_ptr<CoreFunctionalityEnvironment> environment =
        std::make_shared<CoreFunctionalityEnvironment>();
};

// The headers a client set, without the transport's own.
inline Headers sentHeaders(const mockbackend::RecordedRequest& request) {
    Headers sent;
    for (const auto& h : request.headers) {
        if (h.first != "Host" && h.first != "Content-Length") sent.push_back(h);
    }
    return sent;
}

}  // namespace tarvo::corefunctionality::testing

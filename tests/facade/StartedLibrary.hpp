#pragma once

// The whole library started as a host starts it, on the bus of a fresh thread (a thread's bus
// keeps its topics for the thread's life), over a temp database, with the in-memory secure
// store and every backend on the loopback mock, and the log captured.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"
#include "bus/service/Bus.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "facade/StartSteps.hpp"
#include "facade/StartUp.hpp"
#include "foundation/rx/Single.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/CountingHttpClient.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::facade::testing {

using Lines = std::vector<std::string>;

class StartedLibrary : public ::testing::Test {
  protected:
    StartedLibrary() {
        mockbackend::IdentityRoutes{}.addTo(backend);
        mockbackend::PaymentRoutes{}.addTo(backend);
    }

    // Starts the library on a thread of its own and runs `body` there, the main thread of the
    // world's main queue; the log is cleared after the start-up.
    void run(const std::function<void()>& body) {
        std::thread([&] {
            queue = std::make_shared<platform::headless::ManualMainQueue>();
            StartSettings settings;
            const std::string origin = backend.baseUrl();
            for (auto* endpoint : {&settings.config.catalogue, &settings.config.configuration,
                                   &settings.config.identity, &settings.config.metadataAndPin,
                                   &settings.config.paymentGateway,
                                   &settings.config.rechargeGateway,
                                   &settings.config.balanceService}) {
                endpoint->baseUrl = origin;
            }
            settings.config.dataDirectory = directory.path();
            settings.config.organizationId = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";
            settings.mainQueue = queue;
            settings.secureStore =
                std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
            settings.newHttpClient = [q = queue, t = traffic] {
                return std::make_shared<tarvo::testing::CountingHttpClient>(t, q);
            };
            appmanagement::DBHelper helper(directory.path());
            StartUp startUp;
            const InitResult started = startUp.run({}, libraryStartSteps(helper, settings));
            EXPECT_TRUE(started.ok()) << started.failure->text();
            log.log().clear();
            body();
            settle();
            login::LoginModule::install(nullptr);
        }).join();
    }

    // Runs the main queue until every backend answer has been handled.
    bool settle() {
        return queue->runUntil([&] { return traffic->idle() && queue->pending() == 0; });
    }

    // The stream once settled (the test fails when it does not settle).
    template <class T>
    const foundation::rx::Single<T>& settled(const foundation::rx::Single<T>& stream) {
        EXPECT_TRUE(queue->runUntil([&] { return stream.isSettled(); }));
        settle();
        return stream;
    }

    // Signs the mock's user in over the identity topic.
    void signIn() {
        const bus::RequestMessage request(
            "sign-in", std::nullopt, R"({"username":"demo.user","password":"Secreto123"})");
        bool answered = false;
        bus::Bus::bus().publishAsync("login", request).subscribe(
            [&](const bus::ResponseMessage& answer) {
                EXPECT_TRUE(answer.isSuccess()) << answer.toString();
                answered = true;
            });
        EXPECT_TRUE(queue->runUntil([&] { return answered; }));
        settle();
        log.log().clear();
    }

    // Every request published on `topic` from now on, as it was published. The spy lets each
    // one through to the topic's own handlers.
    std::shared_ptr<std::vector<bus::RequestMessage>> spy(const std::string& topic) {
        auto seen = std::make_shared<std::vector<bus::RequestMessage>>();
        bus::Bus::bus().intercept(topic, 0, [seen](const bus::RequestMessage& request) {
            seen->push_back(request);
            return foundation::rx::Single<bus::ResponseMessage>::just(bus::ResponseMessage());
        });
        return seen;
    }

    Lines lines() const { return log->lines(); }
    static bool startsWith(const std::string& text, const std::string& prefix) {
        return text.rfind(prefix, 0) == 0;
    }
    bool anyLineStartsWith(const std::string& prefix) const {
        const Lines printed = lines();
        return std::any_of(printed.begin(), printed.end(),
                           [&](const auto& line) { return startsWith(line, prefix); });
    }

    SDKTarvoApi& api = SDKTarvoApi::shared();

    tarvo::testing::TempDirectory directory;
    mockbackend::MockBackend backend;
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    std::shared_ptr<tarvo::testing::HttpTraffic> traffic =
        std::make_shared<tarvo::testing::HttpTraffic>();
    platform::headless::ScopedLogCapture log;
};

}  // namespace tarvo::facade::testing

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "MockBackend.hpp"
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualClock.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/CountingHttpClient.hpp"

namespace tarvo::login::testing {

// The login side of the library on the bus of a fresh thread (a thread's bus keeps its topics
// for the thread's life), next to the real catalogue over a temp database and the in-memory
// secure store, with the identity and gateway backends on the loopback mock and the log
// captured. `run` executes a test's body on that thread, the main thread of its main queue.
class LoginWorld : public ::testing::Test {
  protected:
    explicit LoginWorld(std::string gatewayKey)
        : gatewayKey_(std::move(gatewayKey)), helper_(dir_.path()), database_(helper_.createDb()) {}

    // Without `withCatalogue` nobody serves the secure state topics.
    void run(const std::function<void()>& body, bool withCatalogue = true) {
        std::thread thread([&] {
            queue = std::make_shared<platform::headless::ManualMainQueue>();
            std::shared_ptr<appmanagement::AppManagementBus> catalogue;
            if (withCatalogue) {
                appmanagement::CatalogueEnvironment environment;
                environment.mainQueue = queue;
                environment.httpClient =
                    std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue);
                environment.keychain = keychain;
                environment.config.catalogue = {backend.baseUrl(), "dev"};
                environment.config.configuration = {backend.baseUrl(), "development"};
                catalogue = std::make_shared<appmanagement::AppManagementBus>(environment);
                catalogue->initAppManagementBus(database_);
            }
            auto environment = std::make_shared<LoginEnvironment>();
            environment->config.identity = {backend.baseUrl(), "dev"};
            environment->config.metadataAndPin = {backend.baseUrl(), "dev"};
            environment->config.apiGatewayKey = gatewayKey_;
            environment->applicationDispatcher =
                std::make_shared<platform::MainThreadDispatcher>("applicationDispatcher", queue);
            environment->httpClient =
                std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue);
            environment->clock = clock;
            LoginModule::install(environment);
            log.log().clear();
            body();
            queue->runUntilIdle();
            LoginModule::install(nullptr);
        });
        thread.join();
    }

    const std::string gatewayKey_;
    tarvo::testing::TempDirectory dir_;
    appmanagement::DBHelper helper_;
    std::shared_ptr<appmanagement::Database> database_;
    std::shared_ptr<platform::headless::InMemorySecureKeyValueStore> keychain =
        std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
    std::shared_ptr<platform::headless::ManualClock> clock =
        std::make_shared<platform::headless::ManualClock>(1'700'000'000'000);
    mockbackend::MockBackend backend;
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    // Every request of the world's clients, so a test can wait until all answers have run.
    std::shared_ptr<tarvo::testing::HttpTraffic> traffic =
        std::make_shared<tarvo::testing::HttpTraffic>();
    platform::headless::ScopedLogCapture log;
};

}  // namespace tarvo::login::testing

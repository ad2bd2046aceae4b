#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "foundation/rx/Single.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualClock.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/CurlHttpClient.hpp"

namespace tarvo::login::testing {

// The passwords, codes, PINs and token parts that the tests hand to the periphery. No log line
// of the suite may show one of them (SecretLogCheck).
inline const std::vector<std::string> kSecrets = {
    "Secreto123",    "NuevoSecreto9",     "s3cr3t\"pass", "482913",
    "8642",          "refresh-demo.user", "signature",    "XEXX010101HNEXXXA4",
    "RFCX800101AB1", "fotoBase64Secreta", "TmpPass77",    "OldPass77",
    "otp-775533"};

// Every line the suite's fixtures captured, checked for secrets once all tests have run.
class SecretLogCheck : public ::testing::Environment {
  public:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> all;
        return all;
    }
    void TearDown() override;
};

// The login periphery on the bus of a fresh thread (a thread's bus keeps its topics for the
// thread's life), next to the real catalogue over a temp database and the in-memory secure
// store, with both gateways on the loopback mock and the log captured. `run` executes a test's
// body on that thread, which is the main thread of its main queue.
class PeripheryFixture : public ::testing::Test {
  protected:
    static constexpr const char* kKey = "dummyKey0123456789dummyKey0123456789abcd";

    PeripheryFixture() : helper_(dir_.path()), database_(helper_.createDb()) {
        routes.apiKey = kKey;
    }
    ~PeripheryFixture() override {
        auto captured = log->lines();
        auto& all = SecretLogCheck::lines();
        all.insert(all.end(), captured.begin(), captured.end());
    }

    // Without `withCatalogue` nobody serves the secure-state topics.
    void run(const std::function<void()>& body, bool withCatalogue = true) {
        routes.addTo(backend);
        std::thread thread([&] {
            queue = std::make_shared<platform::headless::ManualMainQueue>();
            std::shared_ptr<appmanagement::AppManagementBus> catalogue;
            if (withCatalogue) {
                appmanagement::CatalogueEnvironment environment;
                environment.mainQueue = queue;
                environment.httpClient =
                    std::make_shared<platform::linux_impl::CurlHttpClient>(queue);
                environment.keychain = keychain;
                catalogue = std::make_shared<appmanagement::AppManagementBus>(environment);
                catalogue->initAppManagementBus(database_);
            }
            auto environment = std::make_shared<LoginEnvironment>();
            environment->config.identity = {backend.baseUrl(), "dev"};
            environment->config.metadataAndPin = {backend.baseUrl(), "dev"};
            environment->config.apiGatewayKey = kKey;
            environment->applicationDispatcher =
                std::make_shared<platform::MainThreadDispatcher>("applicationDispatcher", queue);
            environment->newHttpClient = [q = queue] {
                return std::make_shared<platform::linux_impl::CurlHttpClient>(q);
            };
            environment->clock = clock;
            LoginModule::install(environment);
            log.log().clear();
            body();
            queue->runUntilIdle();
            LoginModule::install(nullptr);
        });
        thread.join();
    }

    // The outcome of a stream once it has settled, pumping the main queue meanwhile.
    template <class T>
    void settle(const foundation::rx::Single<T>& stream) {
        EXPECT_TRUE(queue->runUntil([&] { return stream.isSettled(); })) << "never settled";
    }
    template <class T>
    T valueOf(const foundation::rx::Single<T>& stream) {
        settle(stream);
        if (const auto* failure = stream.failure()) {
            ADD_FAILURE() << "failed: " << failure->text();
            return T();
        }
        return stream.value() ? *stream.value() : T();
    }
    // The failure's message, or a note that the stream did not fail.
    template <class T>
    std::string failureOf(const foundation::rx::Single<T>& stream) {
        settle(stream);
        return stream.failure() ? stream.failure()->messageOrNull() : "<no failure>";
    }

    tarvo::testing::TempDirectory dir_;
    appmanagement::DBHelper helper_;
    std::shared_ptr<appmanagement::Database> database_;
    std::shared_ptr<platform::headless::InMemorySecureKeyValueStore> keychain =
        std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
    std::shared_ptr<platform::headless::ManualClock> clock =
        std::make_shared<platform::headless::ManualClock>(1'700'000'000'000);
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    platform::headless::ScopedLogCapture log;
    mockbackend::MockBackend backend;
    mockbackend::IdentityRoutes routes;
};

}  // namespace tarvo::login::testing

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
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "foundation/rx/Single.hpp"
#include "login/HiddenValue.hpp"
#include "login/LoginWorld.hpp"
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

// The login periphery in a LoginWorld, with the mock's identity and gateway routes.
class PeripheryFixture : public LoginWorld {
  protected:
    static constexpr const char* kKey = "dummyKey0123456789dummyKey0123456789abcd";

    PeripheryFixture() : LoginWorld(kKey) { routes.apiKey = kKey; }
    ~PeripheryFixture() override {
        auto captured = log->lines();
        auto& all = SecretLogCheck::lines();
        all.insert(all.end(), captured.begin(), captured.end());
    }

    void run(const std::function<void()>& body, bool withCatalogue = true) {
        routes.addTo(backend);
        LoginWorld::run(body, withCatalogue);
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
    // The failure's cause's text, or "" when it has none.
    template <class T>
    std::string causeOf(const foundation::rx::Single<T>& stream) {
        settle(stream);
        const auto cause = stream.failure() ? stream.failure()->cause() : std::nullopt;
        return cause ? cause->text() : "";
    }

    mockbackend::IdentityRoutes routes;
};

}  // namespace tarvo::login::testing

#pragma once

// The whole library started as a host starts it, on the bus of a fresh thread (a thread's bus
// keeps its topics for the thread's life), over a temp database, with the in-memory secure
// store (or one the test sets), every backend on the loopback mock (identity, catalogue from
// the mock's data files, payment gateways) and the log captured. Every request the facade
// publishes on the library's own topics is recorded, as published.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CatalogueRoutes.hpp"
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
#include "foundation/text/LineText.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::facade::testing {

using Lines = std::vector<std::string>;

constexpr char kUser[] = "demo.user";
constexpr char kPassword[] = "Secreto123";
// The user's name as the identity service answers it.
constexpr char kUserName[] = "id-demo.user";
constexpr char kOrganization[] = "0123456789ab-00000000-0000-0000-0000-000000000001";

// How one of the host's streams ended.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<foundation::Failure> failure;

    bool settled() const { return value.has_value() || failure.has_value(); }
    std::string failureMessage() const { return failure ? failure->messageOrNull() : "<none>"; }
};

class StartedLibrary : public ::testing::Test {
  protected:
    // With `identityKey`, the mock's identity gateway takes that key alone; the library is
    // started without one.
    explicit StartedLibrary(std::string identityKey = {}) {
        mockbackend::IdentityRoutes{.apiKey = std::move(identityKey)}.addTo(backend);
        mockbackend::CatalogueRoutes{MOCK_BACKEND_DATA_DIR}.addTo(backend);
        mockbackend::PaymentRoutes{}.addTo(backend);
    }

    // Starts the library on a thread of its own and runs `body` there, the main thread of the
    // world's main queue; recording starts and the log is cleared after the start-up.
    void run(const std::function<void()>& body) {
        std::thread([&] {
            queue = std::make_shared<platform::headless::ManualMainQueue>();
            StartSettings settings;
            const std::string origin = backend.baseUrl(baseUrlUserInfo);
            for (auto* endpoint : {&settings.config.catalogue, &settings.config.configuration,
                                   &settings.config.identity, &settings.config.metadataAndPin,
                                   &settings.config.paymentGateway,
                                   &settings.config.rechargeGateway,
                                   &settings.config.balanceService}) {
                endpoint->baseUrl = origin;
            }
            settings.config.dataDirectory = directory.path();
            settings.config.organizationId = kOrganization;
            settings.mainQueue = queue;
            settings.secureStore = secureStore;
            settings.newHttpClient = [this, q = queue, t = traffic] {
                ++httpClientsMade;
                return std::make_shared<tarvo::testing::CountingHttpClient>(t, q);
            };
            appmanagement::DBHelper helper(directory.path());
            StartUp startUp;
            const InitResult started = startUp.run({}, libraryStartSteps(helper, settings));
            EXPECT_TRUE(started.ok()) << started.failure->text();
            for (const char* topic : kRecorded) recorded_[topic] = spy(topic);
            log.log().clear();
            body();
            settle();
            login::LoginModule::install(nullptr);
        }).join();
    }

    // Runs the main queue until every backend answer has been handled.
    bool settle() { return tarvo::testing::settle(*queue, *traffic); }

    // Runs the main queue until the stream settles (bounded), then until every backend answer
    // has been handled, and answers how it ended.
    template <class T>
    Outcome<T> await(const foundation::rx::Single<T>& single) {
        auto outcome = std::make_shared<Outcome<T>>();
        single.subscribe([outcome](const T& value) { outcome->value = value; },
                         [outcome](const foundation::Failure& failure) { outcome->failure = failure; });
        EXPECT_TRUE(queue->runUntil([&] { return outcome->settled(); }, std::chrono::seconds(20)));
        settle();
        return *outcome;
    }

    // Signs the mock's user in through the facade; what that published and printed is
    // forgotten.
    void signIn() {
        const auto token = await(api.login(kUser, kPassword));
        ASSERT_TRUE(token.value && *token.value) << token.failureMessage();
        forgetPublished();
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

    // The requests published on one of the library's topics since the start-up (or the last
    // forgetPublished), in order.
    std::vector<bus::RequestMessage> publishedOn(const std::string& topic) const {
        const auto at = recorded_.find(topic);
        return at == recorded_.end() ? std::vector<bus::RequestMessage>{} : *at->second;
    }
    void forgetPublished() {
        for (auto& [topic, seen] : recorded_) seen->clear();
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
    bool logged(const std::string& part) const { return log->contains(part); }
    // How a line shows a value: outside text as its length and keyed hash, a failure as its
    // type and the message the library made (an outside message hidden).
    template <class T>
    static std::string inLine(const T& value) {
        return foundation::text::shownText("{}", value);
    }
    // How a line shows a failure's message alone.
    static std::string messageInLine(const foundation::Failure& failure) {
        return inLine(foundation::text::messageOf(failure));
    }
    // Whether `line` is one of the lines, exactly.
    bool hasLine(const std::string& line) const { return log->hasLine(line); }

    SDKTarvoApi& api = SDKTarvoApi::shared();

    // The secure store the start-up is given; a test may set another before run().
    std::shared_ptr<platform::SecureKeyValueStore> secureStore =
        std::make_shared<platform::headless::InMemorySecureKeyValueStore>();

    tarvo::testing::TempDirectory directory;
    mockbackend::MockBackend backend;
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    std::shared_ptr<tarvo::testing::HttpTraffic> traffic =
        std::make_shared<tarvo::testing::HttpTraffic>();
    platform::headless::ScopedLogCapture log;
    // A user and a password every endpoint's base URL carries ("user:password"), when set
    // before run().
    std::string baseUrlUserInfo;
    // How many times the start-up called the settings' HTTP client maker.
    int httpClientsMade = 0;

  private:
    static constexpr const char* kRecorded[] = {
        "login",         "logout",           "getUserInfo",          "getUserInfoComplete",
        "getToken",      "removeToken",      "GET_APPLICATIONS",     "GET_ALL_APPLICATIONS",
        "INSTALL_APPLICATION", "GET_BASIC_CONFIGURATION", "SET_STATE", "SET_STATE_ENCRYPTED",
        "GET_STATE",     "GET_STATE_ENCRYPTED", "OPEN_APPLICATION",  "CLOSE_APPLICATION",
        "OPEN_MICROFRONT"};

    std::map<std::string, std::shared_ptr<std::vector<bus::RequestMessage>>> recorded_;
};

}  // namespace tarvo::facade::testing

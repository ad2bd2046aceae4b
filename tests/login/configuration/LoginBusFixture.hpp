/*
 * Publishes requests on the bus, runs the manual main queue until they are answered, and turns
 * answers and stored states into plain strings that tests can compare. ask builds on answers and
 * demands a single answer with the request's id. errorOf and resultOf never fail on the wrong kind
 * of answer but return a marked text, so a failed comparison shows what really came. The queue,
 * traffic and log they work on are inherited, and topics must be registered before they are asked.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MockBackend.hpp"
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "bus/service/Bus.hpp"
#include "login/HiddenValue.hpp"
#include "login/LoginWorld.hpp"
#include "login/configuration/LoginFactory.hpp"
#include "login/periphery/service/LocalStorageService.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualClock.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/CurlHttpClient.hpp"

namespace tarvo::login::testing {

// The identity topics as the library serves them, in a LoginWorld.
class LoginBusFixture : public LoginWorld {
  protected:
    // The base is built before any member of this class; kKey can be passed because it is a static
    // constant.
    LoginBusFixture() : LoginWorld(kKey) {}

    // Every answer of one request, once it has one and the queue has nothing more to do.
    std::vector<bus::ResponseMessage> answers(const std::string& topic,
                                              std::optional<std::string> parameters,
                                              const std::string& id = "r1") {
        // Shared with the subscriber, so an answer that arrives late still finds a live list.
        auto collected = std::make_shared<std::vector<bus::ResponseMessage>>();
        bus::RequestMessage request(id, std::nullopt, std::move(parameters));
        auto handle = bus::Bus::bus()
                          .publishAsync(topic, request)
                          .subscribe([collected](const bus::ResponseMessage& answer) {
                              collected->push_back(answer);
                          });
        queue->runUntil([&] { return !collected->empty(); });
        // Goes on after the first answer until the queue and the traffic are idle. Without this a
        // second, unwanted answer would be missed and the count in ask would prove nothing.
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic)) << topic;
        handle.dispose();
        return *collected;
    }

    // The one answer of a request; its id must be the request's.
    bus::ResponseMessage ask(const std::string& topic, std::optional<std::string> parameters,
                             const std::string& id = "r1") {
        auto all = answers(topic, std::move(parameters), id);
        EXPECT_EQ(all.size(), 1u) << topic;
        // The failure is already recorded; an empty message lets the test go on, where front() on
        // an empty list would be undefined.
        if (all.empty()) return bus::ResponseMessage();
        EXPECT_EQ(all.front().id(), id) << topic;
        return all.front();
    }

    // A successful answer gives marked text, for example "<no error>: ok", which equals no
    // expected message.
    static std::string errorOf(const bus::ResponseMessage& answer) {
        if (!answer.error()) return "<no error>: " + answer.result().value_or("null");
        return answer.error()->messageOrNull();
    }

    // The counterpart of errorOf: a failure gives "<error>: " and its text, and an answer with
    // neither gives "<null>".
    static std::string resultOf(const bus::ResponseMessage& answer) {
        if (answer.error()) return "<error>: " + answer.error()->text();
        return answer.result().value_or("<null>");
    }

    // A state of the secure store, as the identity side reads it.
    static std::string state(const std::string& id) {
        // A read that failed gives "<failed>", so it cannot be taken for a state that is merely
        // empty.
        auto text = LocalStorageService().getState(id);
        return text.value() ? *text.value() : "<failed>";
    }
    static void setState(const std::string& id, const std::string& text) {
        LocalStorageService().setState(id, text);
    }

    // The texts no log line may show: passwords, codes, PINs and token signatures of the tests.
    void expectNoSecretInLog() const {
        for (const std::string& line : log->lines()) {
            for (const char* secret : kSecrets) {
                // Searches only what shownPartOf leaves of the line, so values logged through
                // hidden() do not count as shown.
                EXPECT_EQ(shownPartOf(line).find(secret), std::string::npos) << line;
            }
        }
    }

    static constexpr const char* kKey = "gateway-key-for-tests";
    // A new secret in a test has to be added here, or the check will not look for it.
    static constexpr const char* kSecrets[] = {"Pw-secret-1", "Pw-secret-2",  "Pin-9081",
                                               "Otp-7364",    "sig-of-token", "Code-5521",
                                               "CURP-XEXX010101"};
};

}  // namespace tarvo::login::testing

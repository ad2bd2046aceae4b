#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueRoutes.hpp"
#include "IdentityRoutes.hpp"
#include "bus/service/Bus.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "login/LoginWorld.hpp"
#include "login/configuration/LoginFactory.hpp"

namespace tarvo::facade::testing {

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

// A request as the facade published it.
struct Published {
    std::string topic;
    std::optional<std::string> id;
    std::optional<std::string> headers;
    std::optional<std::string> parameters;
};

// The library's own topics served on the bus of a fresh thread, as the start-up serves them:
// the catalogue over a fresh SQLite database in a temporary directory and the identity topics,
// with libcurl against the loopback mock (identity and catalogue routes) and answers on a
// manual main queue; the log captured. `run` executes a test's body on that thread, where every
// facade operation is called; every request the facade publishes is recorded.
class FacadeWorld : public login::testing::LoginWorld {
  protected:
    FacadeWorld() : LoginWorld("") {
        mockbackend::IdentityRoutes{}.addTo(backend);
        mockbackend::CatalogueRoutes{MOCK_BACKEND_DATA_DIR}.addTo(backend);
    }

    void run(const std::function<void()>& body) {
        LoginWorld::run([&] {
            login::LoginFactory::shared().initLoginServiceFactory();
            for (const char* topic : kRecorded) record(topic);
            log.log().clear();
            body();
            settle();
        });
    }

    // Runs the main queue until the stream settles (bounded), and answers its outcome.
    template <class T>
    Outcome<T> await(const foundation::rx::Single<T>& single) {
        auto outcome = std::make_shared<Outcome<T>>();
        single.subscribe([outcome](const T& value) { outcome->value = value; },
                         [outcome](const foundation::Failure& failure) { outcome->failure = failure; });
        queue->runUntil([&] { return outcome->settled(); }, std::chrono::seconds(20));
        return *outcome;
    }

    // Lets every backend request and queued task run.
    void settle() { tarvo::testing::settle(*queue, *traffic); }

    void signIn() {
        const auto token = await(api().login(kUser, kPassword));
        ASSERT_TRUE(token.value.has_value()) << token.failureMessage();
        published.clear();
        log.log().clear();
    }

    static SDKTarvoApi& api() { return SDKTarvoApi::shared(); }

    // The requests published on `topic`, in order.
    std::vector<Published> publishedOn(const std::string& topic) const {
        std::vector<Published> out;
        for (const auto& p : published) {
            if (p.topic == topic) out.push_back(p);
        }
        return out;
    }

    bool logged(const std::string& part) const { return log->contains(part); }
    // Whether `line` is one of the lines, exactly.
    bool hasLine(const std::string& line) const {
        for (const auto& l : log->lines()) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<Published> published;

  private:
    static constexpr const char* kRecorded[] = {
        "login",         "logout",           "getUserInfo",          "getUserInfoComplete",
        "getToken",      "removeToken",      "GET_APPLICATIONS",     "GET_ALL_APPLICATIONS",
        "INSTALL_APPLICATION", "GET_BASIC_CONFIGURATION", "SET_STATE", "SET_STATE_ENCRYPTED",
        "GET_STATE",     "GET_STATE_ENCRYPTED", "OPEN_APPLICATION",  "CLOSE_APPLICATION",
        "OPEN_MICROFRONT"};

    // An interceptor that notes the request and lets it through.
    void record(const std::string& topic) {
        bus::Bus::bus().intercept(topic, 0, [this, topic](const bus::RequestMessage& request) {
            published.push_back({topic, request.id(), request.headers(), request.parameters()});
            return foundation::rx::Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(request.id()));
        });
    }
};

}  // namespace tarvo::facade::testing

#pragma once

// What the OCR round talks to: the real identity topics over the loopback mock, the mock's OCR
// route and the identity backend's profile store, and the host serving its two topics. Each
// request the host receives is kept as "topic id 'headers' parameters".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../login/configuration/LoginBusFixture.hpp"
#include "MockJson.hpp"
#include "OcrRoutes.hpp"
#include "platform/TimeZone.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::camera::testing {

class OcrRoundFixture : public login::testing::LoginBusFixture {
  protected:
    // Without `identity` nobody serves "createProfile"; without `hostServes` nobody serves the
    // host's topics.
    void serveBackends(bool identity, bool hostServes) {
        if (identity) login::LoginFactory::shared().initLoginServiceFactory();
        mockbackend::OcrRoutes{}.addTo(backend);
        backend.script("POST", "/dev/profile",
                       mockbackend::Answer::json(200, R"({"username":"ana","sivlanId":"sid-ana"})"));
        if (!hostServes) return;
        for (const char* topic : {"CONFIRMATION_PROFILE_UPDATE", "ocrRegresar"}) {
            bus::Bus::bus().subscribe(topic, [this, topic](const bus::RequestMessage& r) {
                host.push_back(std::string(topic) + " " + r.id() + " '" +
                               r.headers().value_or("null") + "' " +
                               r.parameters().value_or("null"));
                return foundation::rx::Single<bus::ResponseMessage>::just(
                    bus::ResponseMessage(r.id(), ""));
            });
        }
    }

    std::vector<mockbackend::RecordedRequest> sent(const std::string& path) const {
        std::vector<mockbackend::RecordedRequest> out;
        for (const auto& r : backend.requests()) {
            if (r.path == path) out.push_back(r);
        }
        return out;
    }

    // No line shows the fake card's identity data, the photo or the written profile.
    static void expectNoIdentityIn(const platform::headless::CapturedLog& lines) {
        for (const auto& line : lines.lines()) {
            for (const char* part : {"FAPR900115", "FAKE PERSONA", "PRUEBA", "FALSO", "15/01/1990",
                                     "632361600000", "iVBORw0KGgo"}) {
                EXPECT_EQ(line.find(part), std::string::npos) << line;
            }
        }
    }

    static std::shared_ptr<const platform::TimeZone> utc() {
        static const platform::FixedOffsetTimeZone zone{std::chrono::minutes(0)};
        return std::shared_ptr<const platform::TimeZone>(&zone, [](const platform::TimeZone*) {});
    }

    std::vector<std::string> host;
};

}  // namespace tarvo::camera::testing

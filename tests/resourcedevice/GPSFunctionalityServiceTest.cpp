/*
 * Checks the location service against a location provider whose switches and position are set by
 * hand. The first test covers the text made from a coordinate; the others share a fixture that
 * joins provider, service and log capture. A position travels from the provider through
 * getLocation() to the callback given to passCallBack(), as text. The callback has to be set
 * before an authorised getLocation() that finds a position, otherwise the call fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualLocationProvider.hpp"
#include "resourcedevice/GPSFunctionalityService.hpp"

namespace tarvo::resourcedevice {
namespace {

using platform::headless::ManualLocationProvider;
namespace status = platform::location_authorization;

TEST(GPSLocationTextTest, NumbersInTheRecordsFloatText) {
    struct Case {
        double latitude, longitude;
        const char* text;
    };
    // The pairs lie on both sides of the switch to exponent form: 0.001 stays plain but 0.0005
    // becomes 5.0E-4, and 9999999.5 stays plain but 1e7 becomes 1.0E7. Whole numbers keep ".0",
    // and negative zero keeps its sign.
    const Case cases[] = {
        {20, -99.25, R"({"latitude":"20.0","longitude":"-99.25"})"},
        {0.0005, -0.0004, R"({"latitude":"5.0E-4","longitude":"-4.0E-4"})"},
        {0.0, -0.0, R"({"latitude":"0.0","longitude":"-0.0"})"},
        {19.5, 0.001, R"({"latitude":"19.5","longitude":"0.001"})"},
        {0.1 + 0.2, -99.13320800000001,
         R"({"latitude":"0.30000000000000004","longitude":"-99.13320800000001"})"},
        {1e7, 9999999.5, R"({"latitude":"1.0E7","longitude":"9999999.5"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GPSFunctionalityService::locationText({c.latitude, c.longitude}), c.text);
    }
}

struct GpsFixture : ::testing::Test {
    std::shared_ptr<ManualLocationProvider> manager = std::make_shared<ManualLocationProvider>();
    // Built from manager, so manager has to be declared above it.
    GPSFunctionalityService service{manager};
    platform::headless::ScopedLogCapture log;
    std::vector<std::optional<std::string>> heard;
    void listen() {
        // Stores what arrives, an empty optional included, so a test can count the calls as well
        // as read their texts.
        service.passCallBack([this](std::optional<std::string> text) { heard.push_back(text); });
    }
};

TEST_F(GpsFixture, CheckPermissionWritesOneLinePerState) {
    struct Case {
        bool services;
        std::int32_t status;
        bool result;
        const char* line;
    };
    // The first row pairs disabled services with an authorised status, so it passes only if the
    // services are looked at first. In the last row the number's own minus sign follows the two
    // dashes, which gives three.
    const Case cases[] = {
        {false, status::authorizedWhenInUse, false, "Location services are not enabled"},
        {true, status::notDetermined, false, "No access"},
        {true, status::restricted, false, "No access"},
        {true, status::denied, false, "No access"},
        {true, status::authorizedAlways, true, "Access"},
        {true, status::authorizedWhenInUse, true, "Access"},
        {true, 7, false, "unknown--7"},
        {true, -1, false, "unknown---1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each case, because the comparison below is with the whole log.
        log.log().clear();
        manager->setServicesEnabled(c.services);
        manager->setAuthorizationStatus(c.status);
        EXPECT_EQ(service.checkPermission(), c.result);
        EXPECT_EQ(log->lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(GpsFixture, GetLocationCallsBackOnlyWhenAuthorisedWithALocation) {
    listen();
    manager->moveTo(platform::Coordinate{19.5, -99.25});
    // 5 stands in for a status outside the named ones; it is refused like the others.
    for (auto s : {status::notDetermined, status::restricted, status::denied, 5}) {
        manager->setAuthorizationStatus(s);
        service.getLocation();
    }
    EXPECT_TRUE(heard.empty());
    // Services off do not matter here: only the authorisation does.
    manager->setServicesEnabled(false);
    manager->setAuthorizationStatus(status::authorizedAlways);
    service.getLocation();
    manager->setAuthorizationStatus(status::authorizedWhenInUse);
    manager->moveTo(platform::Coordinate{20, 0.0005});
    service.getLocation();
    // Authorised but without a position: no callback, so heard stays at two entries.
    manager->moveTo(std::nullopt);
    service.getLocation();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], R"({"latitude":"19.5","longitude":"-99.25"})");
    EXPECT_EQ(heard[1], R"({"latitude":"20.0","longitude":"5.0E-4"})");
    // Four refused calls and three authorised ones: accuracy is requested before the authorisation
    // decides anything.
    EXPECT_EQ(manager->bestAccuracyRequests(), 7);
    const auto lines = log->lines();
    // Seven calls with one line each, plus one line for each of the two positions found. The first
    // authorised call therefore begins at index 4 and its position is at index 5.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], "#### GPSFunctionalityService ...");
    // The reading is the page's answer, but a log line shows the coordinates only as lengths.
    const auto hidden = [](std::string_view text) { return foundation::text::shownText("{}", text); };
    EXPECT_EQ(lines[5], R"(#### locations:{"latitude":")" + hidden("19.5") + R"(","longitude":")" +
                            hidden("-99.25") + R"("})");
    EXPECT_EQ(lines[5].find("19.5"), std::string::npos);
}

TEST_F(GpsFixture, OnlyTheLastCallbackIsCalled) {
    int first = 0, second = 0;
    service.passCallBack([&](std::optional<std::string>) { ++first; });
    // Replaces the first callback rather than adding to it.
    service.passCallBack([&](std::optional<std::string>) { ++second; });
    manager->setAuthorizationStatus(status::authorizedWhenInUse);
    manager->moveTo(platform::Coordinate{1, 2});
    service.getLocation();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GpsFixture, NoCallbackFailsNamingItBeforeTheLocationLine) {
    manager->setAuthorizationStatus(status::authorizedAlways);
    manager->moveTo(platform::Coordinate{1, 2});
    try {
        service.getLocation();
        // Leaves the test at once, so a call that wrongly succeeds is not checked any further.
        FAIL() << "no failure";
    } catch (const foundation::Failure& failure) {
        EXPECT_EQ(failure.typeName(), "UninitializedPropertyAccessException");
        EXPECT_NE(failure.messageOrNull().find("lCallback"), std::string::npos);
    }
    // The callback is read before the position is logged, so the failure leaves no location line.
    EXPECT_FALSE(log->contains("#### locations:"));
    // Not authorised, nothing reads the callback.
    manager->setAuthorizationStatus(status::denied);
    EXPECT_NO_THROW(service.getLocation());
}

}  // namespace
}  // namespace tarvo::resourcedevice

/*
 * Captures the log and compares it whole after calls to warnAboutEmptySettings, so a missing,
 * extra, reordered or reworded warning fails the test.
 */
#include "platform/SettingWarnings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/CapturedLog.hpp"

namespace tarvo::platform {
namespace {


TEST(SettingWarnings, EachEmptySettingGetsOneWarningLineNamingIt) {
    headless::ScopedLogCapture log;
    // Left at its defaults, which the expected warnings below require to be empty for all three
    // settings used here.
    SdkConfig config;
    warnAboutEmptySettings(config, "the catalogue",
                           {Setting::ApiGatewayKey, Setting::OrganizationId});
    EXPECT_EQ(log->lines(),
              (std::vector<std::string>{
                  "Warning: the catalogue starts with an empty apiGatewayKey setting; its "
                  "requests go out with an empty x-api-key",
                  "Warning: the catalogue starts with an empty organizationId setting; its "
                  "requests go out for an empty organization"}));

    // The capture keeps earlier lines, so without this the two catalogue warnings would still be
    // in the next exact comparison.
    log.log().clear();
    warnAboutEmptySettings(config, "each web-view screen", {Setting::StaticFilesOrigin});
    EXPECT_EQ(log->lines(), (std::vector<std::string>{
                                "Warning: each web-view screen starts with an empty staticFilesOrigin "
                                "setting; a screen with no page to show loads no error page"}));

    log.log().clear();
    // The other two settings are still empty at the next call, which must stay silent because it
    // asks only about this one.
    config.staticFilesOrigin = "https://static.example.test";
    warnAboutEmptySettings(config, "each web-view screen", {Setting::StaticFilesOrigin});
    config.apiGatewayKey = "k";
    warnAboutEmptySettings(config, "the login module", {Setting::ApiGatewayKey});
    config.organizationId = "o";
    warnAboutEmptySettings(config, "the catalogue",
                           {Setting::ApiGatewayKey, Setting::OrganizationId});
    // Nothing clears the log between the three calls above, so this one check covers them all.
    EXPECT_TRUE(log->lines().empty());
}

}  // namespace
}  // namespace tarvo::platform

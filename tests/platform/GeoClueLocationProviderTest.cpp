#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>

#include "platform/linux/GeoClueLocationProvider.hpp"

namespace tarvo::platform::linux_impl {
namespace {

namespace status = location_authorization;

// GeoClue answers on the GLib main context; this runs it until the start is settled.
bool settle(const GeoClueLocationProvider& provider) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (provider.starting() && std::chrono::steady_clock::now() < bound)
        g_main_context_iteration(nullptr, TRUE);
    return !provider.starting();
}

TEST(GeoClueLocationProviderTest, NotStartedIsUndeterminedWithoutALocation) {
    GeoClueLocationProvider provider;
    EXPECT_TRUE(provider.servicesEnabled());
    EXPECT_EQ(provider.authorizationStatus(), status::notDetermined);
    EXPECT_FALSE(provider.lastKnownLocation());
}

TEST(GeoClueLocationProviderTest, AStartedClientIsAuthorisedOrSaysWhyNot) {
    GeoClueLocationProvider provider;
    provider.requestBestAccuracy();
    provider.start("sdktarvo-tests");
    ASSERT_TRUE(settle(provider));
    if (!provider.servicesEnabled()) {
        EXPECT_EQ(provider.authorizationStatus(), status::notDetermined);
        GTEST_SKIP() << "no GeoClue service on this machine";
    }
    if (provider.authorizationStatus() == status::denied)
        GTEST_SKIP() << "GeoClue refuses this test's client";
    EXPECT_EQ(provider.authorizationStatus(), status::authorizedWhenInUse);
    provider.stop();
    EXPECT_EQ(provider.authorizationStatus(), status::notDetermined);
    EXPECT_FALSE(provider.lastKnownLocation());
}

// A provider ended while GeoClue has not answered yet hears nothing afterwards.
TEST(GeoClueLocationProviderTest, EndingWhileStartingIsSafe) {
    {
        GeoClueLocationProvider provider;
        provider.start("sdktarvo-tests");
    }
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    SUCCEED();
}

}  // namespace
}  // namespace tarvo::platform::linux_impl

#include <gtest/gtest.h>

#include <glib.h>

#include "platform/linux/GeoClueLocationProvider.hpp"

namespace tarvo::platform::linux_impl {
namespace {

namespace status = location_authorization;

// GeoClue answers on the GLib main context; this runs it until the start is settled, or the
// bound has passed (a timer wakes the context, so a start that never settles fails the test).
bool settle(const GeoClueLocationProvider& provider) {
    bool timedOut = false;
    const guint bound = g_timeout_add_seconds(
        30, [](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; },
        &timedOut);
    while (provider.starting() && !timedOut) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(bound);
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

// GLib shares one system-bus connection: a provider ended while it was being set up cancels it
// for every client waiting on it. The next provider's start still settles.
TEST(GeoClueLocationProviderTest, AStartAfterOneEndedWhileStartingStillSettles) {
    {
        GeoClueLocationProvider ended;
        ended.start("sdktarvo-tests");
    }
    GeoClueLocationProvider provider;
    provider.start("sdktarvo-tests");
    EXPECT_TRUE(settle(provider));
}

}  // namespace
}  // namespace tarvo::platform::linux_impl

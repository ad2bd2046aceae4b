/*
 * Checks that racing threads get the same OtpService instance, that its two operations leave their
 * completions uncalled and unkept, and that the version symbols hold fixed values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "nubrik/Version.hpp"
#include "nubrik/otp/OtpService.hpp"

namespace nubrik {
namespace {

// Each test runs in a process of its own, so this read races the very first one.
TEST(OtpService, EightThreadsRacingTheFirstReadGetOneInstance) {
    constexpr int kThreads = 8;
    std::vector<OtpService*> seen(kThreads, nullptr);
    // Holds the threads back until all eight have arrived, so that their calls to shared()
    // overlap.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own slot of a vector sized beforehand, so no lock is
            // needed; the joins come before the reads.
            seen[i] = &OtpService::shared();
        });
    }
    for (auto& thread : threads) thread.join();
    for (OtpService* instance : seen) EXPECT_EQ(instance, &OtpService::shared());
}

TEST(OtpService, OperationsNeverCallNorKeepTheirCompletion) {
    for (bool first : {false, true}) {
        for (bool second : {false, true}) {
            auto token = std::make_shared<int>(0);
            const std::weak_ptr<int> watch = token;
            {
                int calls = 0;
                OtpService::SendOtpCompletion sent = [&calls, token](auto, auto) { ++calls; };
                OtpService::ValidateOtpCompletion validated = [&calls, token](auto, auto) {
                    ++calls;
                };
                // Leaves the captured copies as the token's only owners; otherwise watch could not
                // expire below.
                token.reset();
                OtpService::shared().sendOtp("", first, "", second, sent);
                OtpService::shared().validateOtp("", "", first, second, "", validated);
                EXPECT_EQ(calls, 0);
                EXPECT_FALSE(watch.expired());  // the caller's own copies still hold it
            }
            // Both completions are destroyed by now, so a copy kept by the service would still
            // hold the token.
            EXPECT_TRUE(watch.expired());
        }
    }
}

TEST(Version, SymbolsHoldTheMarkerTextAndOnePointZero) {
    constexpr std::string_view kExpected =
        "@(#)PROGRAM:SDKNubrik  PROJECT:SDKNubrikBR-1\n";  // the terminating zero follows
    // The extra byte compares the terminating zero, which size() leaves out.
    EXPECT_EQ(std::memcmp(SDKNubrikVersionString, kExpected.data(), kExpected.size() + 1), 0);
    EXPECT_EQ(SDKNubrikVersionNumber, 1.0);
}

}  // namespace
}  // namespace nubrik

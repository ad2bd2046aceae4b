/*
 * Calls the five operations of the exported service as a host would. Three have to throw a failure
 * with its own type and a fixed text, and two have to return without throwing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sdktarvo/SDKTarvo.hpp"

namespace {

// The host's view: the exported name, and a not-implemented failure it can tell apart.
TEST(OCRINEFunctionalityServiceTest, ThreeOperationsFailAsNotImplementedTwoReturnAtOnce) {
    SDKTPRDSOCRINEFunctionalityService service;
    const std::function<void()> failing[] = {
        [&] { (void)service.checkPermission(); },
        [&] { (void)service.turnCameraOn(); },
        [&] { (void)service.requestPermissionCode(); },
    };
    for (const auto& call : failing) {
        try {
            call();
            // Does not leave the test, so the remaining operations are still called.
            ADD_FAILURE() << "no failure";
        } catch (const tarvo::foundation::NotImplementedError& failure) {
            EXPECT_EQ(failure.text(),
                      "NotImplementedError: An operation is not implemented: not implemented");
        }
    }
    // Caught as any failure too.
    EXPECT_THROW((void)service.turnCameraOn(), tarvo::foundation::Failure);
    EXPECT_NO_THROW(service.requestPermissions());
    // An empty text is accepted just as a filled one is.
    EXPECT_NO_THROW(service.scanINE(""));
    EXPECT_NO_THROW(service.scanINE("ana.lopez"));
}

}  // namespace

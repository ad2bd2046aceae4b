// The operations that act on the screen or hand off to another app: closing the screen, the
// host's view functionality and the map directions.
#include "minimalviewframe/configuration/JavascriptInjector.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using foundation::Failure;
using platform::printError;
using platform::printLine;

}  // namespace

void JavascriptInjector::closeActivity(const std::string& operationId) {
    printLine("---closeActivity nativo---");
    printLine("Se va a cerrar el activity:{}", operationId);
    // The page is answered before anything is closed, since closing may take away the very page
    // waiting for the answer. "OK" therefore means the request was accepted, not that the screen
    // is gone.
    returnSuccess(asking(), operationId, "OK", true);
    // Without a closeScreen port nobody else has a part in the closing, so the screen is taken off
    // at once.
    if (!ports_.closeScreen) {
        takeScreenOff();
        return;
    }
    try {
        // The port decides when the callback runs. It captures a bare `this`, so the injector has
        // to be alive at that moment.
        ports_.closeScreen([this] { takeScreenOff(); });
    } catch (...) {
        // Only printed: the page already has its answer for this operationId, and a failure call
        // now would be a second one.
        printError("#### {}", Failure::fromCurrentException());
    }
}

// Can run from closeActivity or from the port's callback. It catches its own failures so that
// neither caller has to deal with them.
void JavascriptInjector::takeScreenOff() {
    try {
        using Way = viewframe::HeldClose::Way;
        // A holder port, when set, decides both what is closed and how. Otherwise it is the root,
        // locked from a weak reference, with disableTopBar_ choosing the way: true dismisses it,
        // false pops back to the start.
        const auto held =
            ports_.holder ? ports_.holder()
                          : viewframe::HeldClose{root_.lock(),
                                                 disableTopBar_ ? Way::dismiss : Way::backToStart};
        // Checked before the way is looked at, because both navigator calls dereference the
        // holder. The fallback gives null here once the root no longer exists.
        if (!held.holder) {
            printLine("#### uiViewController is null");
        } else if (held.way == Way::dismiss) {
            ports_.navigator->dismiss(*held.holder);
            printLine("---closeActivity con dismiss ...");
        } else if (held.way == Way::backToStart) {
            ports_.navigator->popToRoot(*held.holder);
            printLine("---closeActivity con popToRoot ...");
        } else {
            // The screen takes its view out of the host's as it lets go (closeScreen).
            printLine("---closeActivity con removeFromSuperview ...");
        }
    } catch (...) {
        printError("#### {}", platform::messageOf(Failure::fromCurrentException()));
    }
}

void JavascriptInjector::executeViewFunctionality(const std::string& args,
                                                  const std::string& operationId) {
    // The argument text goes to the host unparsed, as the dispatch step passed it.
    busOperation("---executeViewFunctionality---", operationId,
                 [&] { return Factory::executeViewFunctionality(args); });
}

void JavascriptInjector::openLocation(const std::string& appName,
                                      const std::string& originLatitude,
                                      const std::string& originLongitude,
                                      const std::string& destinationLatitude,
                                      const std::string& destinationLongitude,
                                      const Text& travelmode, const std::string& operationId) {
    // Goes through mapOperation, not busOperation: the callable receives the MapDirections to use
    // and returns the result of its call. The four coordinates must keep the order origin, then
    // destination, latitude first.
    mapOperation("---openLocation nativo---", operationId, [&](MapDirections& directions) {
        return directions.openLocation(appName, originLatitude, originLongitude,
                                       destinationLatitude, destinationLongitude, travelmode);
    });
}

void JavascriptInjector::openLocationInWaze(const std::string& latitude,
                                            const std::string& longitude, const Text& navigate,
                                            std::int32_t zoom, const std::string& operationId) {
    // Takes only one point, since there is no origin argument. `zoom` is passed on without a range
    // check.
    mapOperation("---openLocationInWaze nativo---", operationId, [&](MapDirections& directions) {
        return directions.openLocationInWaze(latitude, longitude, navigate, zoom);
    });
}

}  // namespace tarvo::minimalviewframe

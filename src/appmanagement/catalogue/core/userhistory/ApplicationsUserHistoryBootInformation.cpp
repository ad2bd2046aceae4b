/*
 * Gathers a micro-app's boot information through the bus and hands it over once the micro-app is
 * open too. One method requests the information and keeps it as JSON text; the other is told which
 * event just happened and looks only for the mark of the other one, so the two may come in either
 * order.
 */
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/FirstValue.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using platform::printLine;

}  // namespace

// Two moments meet per micro-app through two marks: the gathered bundle ("maWithBI-", kept in
// memory) and the open instance ("maOnshow-", in the plain state). Whichever trigger finds the
// other mark present delivers the bundle and removes both.

foundation::rx::Single<BootInformation> ApplicationsUserHistory::applicationBootInformation(
    const std::vector<std::string>& profileFields, const std::vector<Resources>& resources,
    const std::string& idApp) {
    auto [result, emitter] = Single<BootInformation>::pending();
    onFirstValue(busService_->applicationBootInformation(profileFields, resources),
                 [this, idApp, emitter](const BootInformation& gathered) {
                     // A failure while writing the JSON goes to the subscriber as an error;
                     // otherwise the Single would stay pending.
                     try {
                         // Kept before the emit, so a subscriber that asks for delivery at once
                         // already finds the bundle.
                         bootBundles_[PREFIX_MA_BOOT_INFO + idApp] =
                             appTransformationService_->bootInformationToJson(gathered);
                         emitter.onSuccess(gathered);
                     } catch (...) {
                         emitter.onError(foundation::Failure::fromCurrentException());
                     }
                 });
    return result;
}

foundation::rx::Single<BootInformation> ApplicationsUserHistory::getBootInformation(
    const std::string& trigger, const std::string& idApp) {
    const std::string bundleKey = PREFIX_MA_BOOT_INFO + idApp;
    const std::string onShowKey = PREFIX_MA_ON_SHOW + idApp;
    const auto waiting = bootBundles_.find(bundleKey);
    // A copy, because the erase below destroys the map's entry before the text is used.
    const std::string bundle = waiting == bootBundles_.end() ? "" : waiting->second;
    const std::string idOpen = appsRepositoryService_->getState(onShowKey);

    // For idApp "a", an open id that arrives first finds no "maWithBI-a" and is answered not
    // ready; the later BOOT_INFORMATION then finds "maOnshow-a" and delivers.
    bool ready = false;
    if (trigger == "BOOT_INFORMATION") {
        ready = !idOpen.empty();
        if (!ready) {
            printLine("aun no hay respuesta de MA a ready:: {}", platform::token(onShowKey));
            printLine("no se ha enviado informacion de arranque");
        }
    } else if (trigger == "SET_ID_OPEN_APPLICATION") {
        ready = !bundle.empty();
        if (!ready) {
            printLine("No hay estado con informacionn de BO:: {}", platform::token(bundleKey));
            printLine("no se ha enviado informacion de arranque");
        }
    } else {
        printLine("TOPIC trigger no encontrado, no se ha enviado informacion de arranque:: {}",
                  platform::token(trigger));
    }
    if (!ready) {
        // Not ready is a normal answer, not an error, and both marks stay for the next trigger.
        return Single<BootInformation>::just(
            appTransformationService_->getBootInformation(false, "", ""));
    }
    printLine("eliminar state");
    printLine("{}", platform::token(bundleKey));
    // The removal happens inside the log argument, here and for the open mark below: dropping
    // either line would leave its mark behind and let a later trigger deliver again.
    printLine("{}", bootBundles_.erase(bundleKey) > 0);
    printLine("{}", platform::token(onShowKey));
    printLine("{}", appsRepositoryService_->deleteState(onShowKey));
    return Single<BootInformation>::just(
        appTransformationService_->getBootInformation(true, bundle, idOpen));
}

}  // namespace tarvo::appmanagement

#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/FirstValue.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using platform::printLine;

constexpr const char* kNoUser = "No cuenta con el usuario para instalar la aplicación.";
constexpr const char* kInstalledWithoutConfiguration =
    "Se instalo correcta la aplicación. Pero no se obtuvo la configuración.";

}  // namespace

// Registers the app for the user in the backend, keeps a row for it (an app cached already
// keeps its row: the store inserts the bare row only when none exists) and opens it once, so
// that its launch configuration is fetched and cached. A registration that succeeded counts as
// an installation whatever the opening gives.
foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::installApplication(
    const std::string& userId, const std::string& idApp) {
    printLine("agregar validacion del usuario");
    auto [result, emitter] = Single<ResponseBoolean>::pending();
    onFirstValue(busService_->getToken(), [this, userId, idApp, emitter](const std::string& token) {
        if (userId.empty() && token.empty()) {
            emitter.onSuccess(setResponseBoolean(false, kNoUser));
            return;
        }
        onFirstValue(
            usersService_->installApplication(userId, idApp, token),
            [this, idApp, emitter](const ResponseBoolean& installed) {
                if (!installed.status) {
                    emitter.onSuccess(installed);
                    return;
                }
                appsRepositoryService_->insert(idApp);
                openApplication(idApp).subscribe(
                    [emitter, installed](const Configuration& configuration) {
                        printLine("message {}", configuration.message);
                        if (configuration.message.empty()) {
                            emitter.onSuccess(installed);
                        } else {
                            emitter.onSuccess(
                                ResponseBoolean::made(true, kInstalledWithoutConfiguration));
                        }
                    },
                    [emitter](const foundation::Failure&) {
                        // The cached configuration could not be read: installed all the same.
                        emitter.onSuccess(
                            ResponseBoolean::made(true, kInstalledWithoutConfiguration));
                    });
            });
    });
    return result;
}

}  // namespace tarvo::appmanagement

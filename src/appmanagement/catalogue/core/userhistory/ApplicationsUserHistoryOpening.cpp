/*
 * Opens and closes applications by joining the stored App row with what the backend answers. An
 * open reads the row, sends its hash, waits for the first answer, then reads the row again and
 * either stores the new configuration or answers from the columns cached earlier.
 * setIdOpenApplication then records the idOpen and the status "onShow", and closeApplication
 * clears them so that a later open id is accepted. Refusals, such as a missing row, are delivered
 * as successful answers with a message; exceptions thrown while an open's answer is being made
 * become stream errors.
 */
#include <algorithm>
#include <cctype>
#include <memory>

#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/FirstValue.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

namespace rx = foundation::rx;
using platform::printLine;

constexpr const char* kNoConfiguration = "No se encontró la configuración para la aplicación.";

// Empty text counts as blank too, since all_of over no characters is true: "" and "  " let
// setIdOpenApplication go on, "a1" does not. The unsigned char parameter matters because isspace
// is undefined for most negative values, which a plain char can hold.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// A column of the cached configuration: "" (nothing cached yet, as in a row stored from a list
// or by an installation) reads as the default; other text through `read`, which may throw.
template <class T, class Read>
T cachedColumn(const std::string& column, Read read) {
    return column.empty() ? T() : read(column);
}

// Runs `body` for the emitter and settles it with the failure that `body` throws, so that a
// continuation on the main queue always answers.
template <class T, class Body>
void settleGuarded(const typename rx::Single<T>::Emitter& emitter, Body body) {
    try {
        // `body` runs before this function returns, which is what lets its callers capture by
        // reference.
        body();
    } catch (...) {
        emitter.onError(foundation::Failure::fromCurrentException());
    }
}

}  // namespace

// The row is read when an open is called (its hash goes to the backend). Another topic may
// change it while the backend answers (SET_ID_OPEN_APPLICATION sets its idOpen and status), so
// the answer is made from the row as it is once the backend has answered: the store answers
// that second read from the row it read last unless something was written since.

foundation::rx::Single<Configuration> ApplicationsUserHistory::openApplication(
    const std::string& idApp) {
    printLine("start openApplication: ");
    auto [result, emitter] = Single<Configuration>::pending();
    // Held through a shared_ptr so that the nested callbacks share this one row however late they
    // run. It supplies the hash to send and is the fallback of currentRow.
    auto read = std::make_shared<const App>(appsRepositoryService_->get(idApp));
    if (read->id.empty()) {
        printLine("no hay app ");
        Configuration refused = appTransformationService_->getConfigurationFail(kNotFound);
        refused.messageMade = true;
        emitter.onSuccess(std::move(refused));
        return result;
    }
    // BusService::getToken gives "" when it fails, so the configuration is still asked for, with
    // an empty token. `this` is captured as a plain pointer: the object has to outlive both waits.
    onFirstValue(busService_->getToken(), [this, idApp, read, emitter](const std::string& token) {
        printLine("voy por la conf openApplication: ");
        onFirstValue(usersService_->getAppConfiguration(idApp, read->hash, token),
                     [this, idApp, read, emitter](const Configuration& received) {
                         settleGuarded<Configuration>(emitter, [&] {
                             emitter.onSuccess(openedConfiguration(idApp, *read, received));
                         });
                     });
    });
    return result;
}

// Falls back to the row read before the wait when the row has gone meanwhile, so an answer can
// still be made from its idOpen and url.
App ApplicationsUserHistory::currentRow(const std::string& idApp, const App& readBefore) {
    App row = appsRepositoryService_->get(idApp);
    if (row.id.empty()) row = readBefore;
    return row;
}

void ApplicationsUserHistory::printReceived(const Configuration& received) {
    if (!platform::printsLines(platform::LogLevel::info)) return;
    // The text form is rebuilt only when the configuration differs from the last one printed; two
    // equal answers in a row print the same cached text. The copy of `received` is kept for that
    // comparison.
    if (!lastPrinted_ || !(lastPrinted_->received == received)) {
        lastPrinted_.emplace(PrintedConfiguration{
            received, platform::ShownValue(foundation::record::textForm(received))});
    }
    printLine("tengo conf openApplication::: {}", lastPrinted_->shown);
}

// Hash and top bar together decide the answer. Both present: the received configuration is stored
// and returned. Neither: the cached row answers and nothing is written. One alone, such as hash
// "h2" with a null topBar: nothing is stored and the answer says that no configuration was found.
Configuration ApplicationsUserHistory::openedConfiguration(const std::string& idApp,
                                                           const App& read,
                                                           const Configuration& received) {
    printReceived(received);
    const bool hasHash = !received.hash.empty();
    const bool hasTopBar = received.topBar != nullptr;
    if (hasHash && hasTopBar) {
        App row = currentRow(idApp, read);
        printLine("configuracion del servicio y actualiza app con un hash");
        const std::string status = row.status;
        const auto& json = *appTransformationService_;
        // From here `row` changes in memory alone; a conversion that throws before
        // updateConfigurationApplication leaves the stored row as it was.
        row.status = "opening";
        row.topBar = json.topBarToJson(*received.topBar);
        row.tabBar = json.tabBarToJson(received.tabBar);
        row.exposedFunctionalities =
            json.exposedFunctionalitiesListToJson(received.exposedFunctionalities);
        row.profileInformation = json.profileInformationToJson(received.profileInformation);
        row.resourceAccess = json.resourcesListToJson(received.resourceAccess);
        row.applicationRelated = json.stringListToJson(received.applicationRelated);
        row.functionalAccess = json.stringListToJson(received.functionalAccess);
        row.icon = received.icon;
        row.iconMime = received.iconMime;
        // The next open sends this hash to the backend, so it has to be stored together with the
        // columns it came with.
        row.hash = received.hash;
        // A row made by an installation has no url yet: the page's address is the backend's.
        if (row.url.empty()) row.url = received.url;
        // Other applications step back from "onShow" to "open" only once this row is stored. With
        // A on show and B being opened, B becomes "opening" and A "open"; if writing B fails, A
        // stays on show. The answer is returned either way.
        if (appsRepositoryService_->updateConfigurationApplication(row)) {
            for (App other : appsRepositoryService_->getAppsByStatus("onShow")) {
                // Passing over the row itself keeps an "onShow" copy of it from replacing the
                // "opening" just written.
                if (other.id == row.id) continue;
                other.status = "open";
                appsRepositoryService_->updateConfigurationApplication(other);
            }
        }
        // The row's idOpen and url win over the received ones; the received url counts only where
        // the row had none.
        return proccessConfiguration(status, received, row.idOpen, row.url, idApp);
    }
    if (!hasHash && !hasTopBar) {
        printLine("obtener conf de la DB");
        return configurationFromRow(currentRow(idApp, read));
    }
    printLine("no encontre conf");
    Configuration answer = received;
    answer.message = kNoConfiguration;
    answer.messageMade = true;
    return answer;
}

// Rebuilds a configuration from the text columns that openedConfiguration stored earlier. A column
// that fails to parse throws out of here and, through settleGuarded, becomes the stream's error.
Configuration ApplicationsUserHistory::configurationFromRow(const App& row) const {
    const auto& json = *appTransformationService_;
    // The failure configuration is just a base to fill in; its message is cleared further down, so
    // the "not found" text does not go out with the row's values.
    Configuration configuration = json.getConfigurationFail(kNoConfiguration);
    configuration.applicationRelated = storedStringList(row.applicationRelated);
    configuration.exposedFunctionalities = cachedColumn<std::vector<ExposedFunctionalities>>(
        row.exposedFunctionalities,
        [&](auto& t) { return json.jsonToExposedFunctionalitiesList(t); });
    configuration.functionalAccess = storedStringList(row.functionalAccess);
    configuration.icon = row.icon;
    configuration.iconMime = row.iconMime;
    configuration.idApp = row.id;
    configuration.idOpen = row.idOpen;
    configuration.profileInformation = cachedColumn<ProfileInformation>(
        row.profileInformation, [&](auto& t) { return json.jsonToProfileInformation(t); });
    configuration.resourceAccess = cachedColumn<std::vector<Resources>>(
        row.resourceAccess, [&](auto& t) { return json.jsonToResourcesList(t); });
    configuration.tabBar =
        cachedColumn<TabBar>(row.tabBar, [&](auto& t) { return json.jsonToTabBar(t); });
    configuration.topBar =
        row.topBar.empty() ? nullptr : std::make_shared<TopBarImpl>(json.jsonToTopBar(row.topBar));
    configuration.url = row.url;
    configuration.message = "";
    configuration.messageMade = true;
    return configuration;
}

// Takes the configuration by value, so the received one stays unchanged while the other values are
// laid over the copy. `status` serves the printed line alone.
Configuration ApplicationsUserHistory::proccessConfiguration(const std::string& status,
                                                             Configuration configuration,
                                                             const std::string& idOpen,
                                                             const std::string& url,
                                                             const std::string& idApp) {
    printLine("idOpen: {} {}", platform::token(idOpen), platform::token(status));
    configuration.idOpen = idOpen;
    configuration.url = url;
    configuration.idApp = idApp;
    return configuration;
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::openMicrofront(
    const std::string& idApp) {
    // Same course as openApplication, but without a token, and it stores just data and hash: no
    // status is changed here.
    printLine("start openMicrofront: ");
    auto [result, emitter] = Single<ResponseBoolean>::pending();
    printLine("consultando aplicacion::: {}", platform::token(idApp));
    const App row = appsRepositoryService_->get(idApp);
    if (row.id.empty()) {
        printLine("no hay app ");
        emitter.onSuccess(setResponseBoolean(false, kNotFound));
        return result;
    }
    printLine("voy por la conf openMicrofront: app:: {} con hash {}", platform::token(idApp),
              platform::token(row.hash));
    onFirstValue(
        usersService_->getConfiguration(idApp, row.hash),
        [this, idApp, row, emitter](const DataConfigurationBase64& received) {
            settleGuarded<ResponseBoolean>(emitter, [&] {
                App current = currentRow(idApp, row);
                // Non-empty data is new: it is stored and answered. Empty data with an id, such as
                // {id "7", data ""}, is answered with the data already stored. Neither data nor id
                // is a refusal, which still carries the url.
                if (!received.data.empty()) {
                    printLine("configuracion del servicio y actualiza app con un hash nuevo");
                    current.data = received.data;
                    current.hash = received.hash;
                    appsRepositoryService_->updateConfigurationApplication(current);
                    emitter.onSuccess(ResponseBoolean(true, "", received.data, current.url));
                } else if (!received.id.empty()) {
                    printLine("obtener conf de db");
                    emitter.onSuccess(ResponseBoolean(true, "", current.data, current.url));
                } else {
                    printLine("no encontre conf openMicrofront");
                    auto refused = ResponseBoolean::made(false, kNoConfiguration);
                    refused.url = current.url;
                    emitter.onSuccess(std::move(refused));
                }
            });
        });
    return result;
}

foundation::rx::Single<BasicConfiguration> ApplicationsUserHistory::getConfiguration(
    const std::string& idApp) {
    auto [result, emitter] = Single<BasicConfiguration>::pending();
    onFirstValue(usersService_->getBasicConfiguration(PREFIX_BASIC_CONFIGURATION + idApp),
                 [emitter](const BasicConfiguration& received) {
                     BasicConfiguration details = received;
                     // An empty description is taken as "not found"; the other received fields
                     // still go out with the message.
                     if (details.description.empty()) {
                         details.message = "No se encontró datos de la aplicación.";
                         details.messageMade = true;
                     }
                     emitter.onSuccess(std::move(details));
                 });
    return result;
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::closeApplication(
    const std::string& idApp) {
    App row = appsRepositoryService_->get(idApp);
    if (row.id.empty()) return Single<ResponseBoolean>::just(setResponseBoolean(false, kNotFound));
    row.status = "closed";
    // Clearing idOpen is what lets setIdOpenApplication accept the application again.
    row.idOpen = "";
    // Removes the entry that setIdOpenApplication inserted under the same key; the prefix has to
    // match in both.
    appsRepositoryService_->deleteState(PREFIX_MA_ON_SHOW + idApp);
    appsRepositoryService_->addIdOpen(row);
    const bool written = appsRepositoryService_->updateConfigurationApplication(row);
    return Single<ResponseBoolean>::just(
        setResponseBoolean(written, written ? "" : "Ocurrió un error al cerrar la aplicación"));
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::setIdOpenApplication(
    const std::string& idApp, const std::string& idOpen) {
    printLine("llegando a setidOpen: {}", platform::token(idOpen));
    App row = appsRepositoryService_->get(idApp);
    if (platform::printsLines(platform::LogLevel::info)) {
        printLine("encontre app en BD: {}, res:: {}", platform::token(idApp),
                  foundation::record::textForm(row));
    }
    if (row.id.empty()) return Single<ResponseBoolean>::just(setResponseBoolean(false, kNotFound));
    // An application that already has an idOpen keeps it: with "p1" stored, a call with "p2" is
    // refused before anything is written. closeApplication has to run first.
    if (!isBlank(row.idOpen)) {
        return Single<ResponseBoolean>::just(
            setResponseBoolean(false, "La aplicación ya se encuentra abierta."));
    }
    printLine("actualice id ");
    row.idOpen = idOpen;
    row.status = "onShow";
    appsRepositoryService_->insertState(PREFIX_MA_ON_SHOW + idApp, idOpen);
    const bool written = appsRepositoryService_->addIdOpen(row);
    return Single<ResponseBoolean>::just(setResponseBoolean(
        written, written ? "" : "Ocurrión un error al actualizar la aplicación."));
}

}  // namespace tarvo::appmanagement

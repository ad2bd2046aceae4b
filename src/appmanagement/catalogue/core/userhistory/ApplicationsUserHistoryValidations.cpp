/*
 * Decides from the stored App rows whether an application may use a functional access, an exposed
 * functionality, a related application or a resource, and finds which applications expose a
 * functionality to a given one. The four validations share one course: read the row, refuse when
 * its id is empty, then look for the asked id in one of its list columns. They differ on a column
 * that cannot be read: exposed functionalities and resources print the failure and refuse, while
 * the other two leave the reading to storedStringList and catch nothing.
 */
#include <algorithm>

#include "appmanagement/catalogue/FailureLines.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationListCache.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

// Exact match, case included; an empty list contains nothing.
bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

// Each validation reads the row when called and decides while its stream is mapped; a list
// column that cannot be read fails the stream, which the bus adapter answers as an error.

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::validateFunctionalAccess(
    const std::string& idApp, const std::string& functionalAccess) {
    return Single<App>::just(appsRepositoryService_->get(idApp))
        .map([this, functionalAccess](const App& app) {
            if (app.id.empty()) return setResponseBoolean(false, kNotFound);
            // The message stays empty on a refusal too, so the caller has to read the boolean.
            return setResponseBoolean(
                contains(storedStringList(app.functionalAccess), functionalAccess), "");
        });
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::validateExposedFunctionalities(
    const std::string& idApp, const std::string& idExposedFunctionalities) {
    return Single<App>::just(appsRepositoryService_->get(idApp))
        .map([this, idExposedFunctionalities](const App& app) {
            if (app.id.empty()) {
                return setResponseBoolean(false, "No se encontró la aplicación a validar.");
            }
            // appWithExposedFunctionalities catches its own failures, so an unreadable column ends
            // in the same refusal as a missing functionality.
            const bool status = appWithExposedFunctionalities(app, idExposedFunctionalities);
            return setResponseBoolean(
                status, status ? "" : "La aplicación, No cuenta con esta funcionalidad.");
        });
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::validateApplicationRelated(
    const std::string& idApp, const std::string& idRelatedApp) {
    return Single<App>::just(appsRepositoryService_->get(idApp))
        .map([this, idRelatedApp](const App& app) {
            if (app.id.empty()) return setResponseBoolean(false, kNotFound);
            // The relation is read one way: the list of idApp has to name idRelatedApp, and
            // whether the reverse holds plays no part.
            const bool status = contains(storedStringList(app.applicationRelated), idRelatedApp);
            return setResponseBoolean(status, status ? "" : "Aplicación no relacionada.");
        });
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::validateResources(
    const std::string& idApp, const std::string& idResources) {
    return Single<App>::just(appsRepositoryService_->get(idApp))
        .map([this, idResources](const App& app) {
            if (app.id.empty()) return setResponseBoolean(false, kNotFound);
            std::vector<Resources> resources;
            // When reading throws, `resources` stays empty and the check below refuses; the
            // failure is printed rather than sent down the stream.
            try {
                resources = appTransformationService_->jsonToResourcesList(app.resourceAccess);
            } catch (...) {
                const auto failure = foundation::Failure::fromCurrentException();
                platform::printError("Error:: validateResources, ");
                printMessageAndCause(failure);
            }
            const bool status = isResourceAccess(resources, idResources);
            return setResponseBoolean(
                status, status ? "" : "La aplicación no tiene acceso a este recurso.");
        });
}

foundation::rx::Single<std::vector<App>> ApplicationsUserHistory::getExposedFunctionalities(
    const std::string& idExposedFunctionalities, const std::string& idApp) {
    // Only the apps of the latest stored list count, as when one table held the last list
    // alone; other owners' rows are not searched.
    const auto listed = ApplicationListCache::latestListedIds(*appsRepositoryService_);
    std::vector<App> exposing;
    for (const App& app : appsRepositoryService_->getAll()) {
        // When latestListedIds gives no set, this filter is off and the rows of all owners are
        // searched.
        if (listed && !listed->contains(app.id)) continue;
        // The try stands inside the loop so that one unreadable application is skipped and the
        // rest are still searched.
        try {
            const auto related =
                appTransformationService_->jsonToStringList(app.applicationRelated);
            // An application exposing "pay" with related ids ["B"] is returned when idApp is "B",
            // and not when it is "C".
            if (appWithExposedFunctionalitiesByOriginApp(app, idExposedFunctionalities, related,
                                                         idApp)) {
                exposing.push_back(app);
            }
        } catch (...) {
            // An application whose lists cannot be read exposes nothing.
        }
    }
    return Single<std::vector<App>>::just(std::move(exposing));
}

bool ApplicationsUserHistory::appWithExposedFunctionalities(
    const App& app, const std::string& idExposedFunctionalities) {
    try {
        if (app.exposedFunctionalities.empty()) return false;
        const auto list =
            appTransformationService_->jsonToExposedFunctionalitiesList(app.exposedFunctionalities);
        return std::any_of(list.begin(), list.end(), [&](const ExposedFunctionalities& f) {
            return f.id == idExposedFunctionalities;
        });
    } catch (...) {
        const auto failure = foundation::Failure::fromCurrentException();
        platform::printError("Error: {} {}", platform::messageOf(failure), failure.cause());
        return false;
    }
}

bool ApplicationsUserHistory::appWithExposedFunctionalitiesByOriginApp(
    const App& app, const std::string& idExposedFunctionalities,
    const std::vector<std::string>& relatedIds, const std::string& idApp) {
    // Unlike appWithExposedFunctionalities, this method lets a failed read out to
    // getExposedFunctionalities, which then skips the application.
    if (app.exposedFunctionalities.empty()) return false;
    const auto list =
        appTransformationService_->jsonToExposedFunctionalitiesList(app.exposedFunctionalities);
    for (const auto& functionality : list) {
        // The related ids belong to the whole application, not to one functionality, so the first
        // match settles the answer and a repeated id further on could not change it.
        if (functionality.id == idExposedFunctionalities) return contains(relatedIds, idApp);
    }
    return false;
}

bool ApplicationsUserHistory::isResourceAccess(const std::vector<Resources>& resources,
                                               const std::string& idResources) {
    return std::any_of(resources.begin(), resources.end(),
                       [&](const Resources& r) { return r.resource == idResources; });
}

}  // namespace tarvo::appmanagement

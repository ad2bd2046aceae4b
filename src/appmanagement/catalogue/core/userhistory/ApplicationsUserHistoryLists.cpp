#include "appmanagement/catalogue/FailureLines.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationListCache.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/FirstValue.hpp"
#include "foundation/record/Record.hpp"
#include "platform/Log.hpp"

namespace tarvo::appmanagement {

namespace {

namespace rx = foundation::rx;
using platform::printError;
using platform::printLine;
using AppList = std::vector<App>;

void printResult(const AppList& list) {
    printLine("resultado:::: " + foundation::record::text(list));
}

// A fresh list has come from the backend: when it hashes differently from the stored hash it
// replaces the owner's stored list and the host hears of it; otherwise the stored list becomes
// the latest again. An empty list never touches the cache (the backend failed, or has
// nothing).
void refresh(const ApplicationsUserHistory& self, bool userList, const ApplicationListCache& cache,
             const std::string& storedHash, AppList& list, const std::string& organizationId) {
    if (userList) printResult(list);
    if (list.empty()) return;
    const std::string hash = ApplicationListCache::hashText(list);
    printLine("comparando hash::: DB::: " + storedHash + " y hash del servicio:::: " + hash);
    const bool changed = storedHash != hash;
    printLine(changed ? "true" : "false");
    if (!changed) {
        cache.confirm(*self.appsRepositoryService());
        return;
    }
    if (userList) {
        printLine(std::string("guardando hash::: ") + ApplicationsUserHistory::PREFIX_APPS_HASH +
                  "= " + hash);
    }
    for (App& app : list) app.physicalId = organizationId;
    cache.store(*self.appsRepositoryService(), *self.appTransformationService(), hash, list);
    printLine("avisar que hay version nueva.");
    self.busService()->sendAppsUpdate();
}

// Subscribes the backend's list and pushes it, after the cache step, into `out`. A failure in
// the cache step is logged and the list is pushed all the same: the request is answered.
void pushWhenFetched(const ApplicationsUserHistory& self, bool userList,
                     const ApplicationListCache& cache, const std::string& storedHash,
                     const rx::Observable<AppList>& backend, const std::string& organizationId,
                     const rx::Emitter<AppList>& out) {
    onFirstValue(backend,
                 [&self, userList, cache, storedHash, organizationId, out](const AppList& fresh) {
                     AppList list = fresh;
                     try {
                         refresh(self, userList, cache, storedHash, list, organizationId);
                     } catch (...) {
                         const auto failure = foundation::Failure::fromCurrentException();
                         printError("refresh of the application list failed:");
                         printMessageAndCause(failure);
                     }
                     out.onNext(list);
                 });
}

}  // namespace

// Both cached lists answer from the owner's stored list when a hash is stored and the cache may
// be used; otherwise they ask the backend and compare with the hash read now, however late the
// backend answers.

foundation::rx::Observable<std::vector<App>> ApplicationsUserHistory::getApplications(
    const std::string& userId, const std::string& organizationId, bool useCache) {
    rx::Emitter<AppList> out;
    const auto cache = ApplicationListCache::ofUser(userId, organizationId);
    printLine("obteniendo hash");
    const auto stored = cache.stored(*appsRepositoryService_);
    const std::string storedHash = stored ? stored->hash : "";
    printLine(storedHash);
    printLine("ya imprimi hash");
    if (useCache && stored && !storedHash.empty()) {
        if (auto list = ApplicationListCache::listOf(*stored, organizationId)) {
            printLine("obteniendo apps de la base de datos");
            printResult(*list);
            out.onNext(*list);
            return rx::Observable<AppList>::fromEmitter(out);
        }
    }
    onFirstValue(busService_->getToken(),
                 [this, userId, organizationId, cache, storedHash, out](const std::string& token) {
                     if (token.empty()) {
                         out.onNext({});
                         return;
                     }
                     printLine("obteniendo apps del servicio");
                     pushWhenFetched(*this, true, cache, storedHash,
                                     usersService_->getAppsList(userId, organizationId, token),
                                     organizationId, out);
                 });
    return rx::Observable<AppList>::fromEmitter(out);
}

foundation::rx::Observable<std::vector<App>> ApplicationsUserHistory::getDefaultApplications(
    const std::string& organizationId, bool useCache) {
    rx::Emitter<AppList> out;
    const auto cache = ApplicationListCache::ofDefault(organizationId);
    printLine("enviar token");
    const auto stored = cache.stored(*appsRepositoryService_);
    const std::string storedHash = stored ? stored->hash : "";
    printLine(storedHash);
    if (useCache && stored && !storedHash.empty()) {
        if (auto list = ApplicationListCache::listOf(*stored, organizationId)) {
            printLine("debo de sacar solo de la base mientras haya hash...");
            printLine("aqui invocar el otro metodo para revisar si hay otra version.");
            out.onNext(*list);
            return rx::Observable<AppList>::fromEmitter(out);
        }
    }
    printLine("obtener las aplicaciones normales...");
    pushWhenFetched(*this, false, cache, storedHash,
                    usersService_->getDefaultAppsList(organizationId), organizationId, out);
    return rx::Observable<AppList>::fromEmitter(out);
}

foundation::rx::Observable<std::vector<App>> ApplicationsUserHistory::getAllApplications(
    const std::string& userId, const std::string& organizationId) {
    rx::Emitter<AppList> out;
    onFirstValue(busService_->getToken(),
                 [this, userId, organizationId, out](const std::string& token) {
                     if (token.empty()) {
                         out.onNext({});
                         return;
                     }
                     onFirstValue(usersService_->getAllAppsList(userId, organizationId, token),
                                  [out](const AppList& list) { out.onNext(list); });
                 });
    return rx::Observable<AppList>::fromEmitter(out);
}

foundation::rx::Observable<std::vector<App>>
ApplicationsUserHistory::getAllApplicationsByOrganizationId(const std::string& organizationId) {
    return usersService_->getAllApplicationsListByOrganizationId(organizationId);
}

foundation::rx::Observable<std::string> ApplicationsUserHistory::getApplicationsString(
    const std::string& userId) {
    return usersService_->getAppsListString(userId);
}

}  // namespace tarvo::appmanagement

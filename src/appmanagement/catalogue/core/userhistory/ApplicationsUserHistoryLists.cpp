#include "appmanagement/catalogue/FailureLines.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationListCache.hpp"
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/FirstValue.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

namespace rx = foundation::rx;
using platform::printError;
using platform::printLine;
using AppList = std::vector<App>;

// The whole list in its records' text form, as a line shows it: masked once per list, or once
// per stored text for a list answered from the store request after request; nothing when the
// line is not printed.
void printResult(const ApplicationList& list) {
    if (!platform::printsLines(platform::LogLevel::info)) return;
    printLine("resultado:::: {}", list.shownText());
}

// A fresh list has come from the backend: when it hashes differently from the stored hash it
// replaces the owner's stored list and the host hears of it; otherwise the stored list becomes
// the latest again. An empty list never touches the cache (the backend failed, or has
// nothing). Sets `answer` to the list to answer: `fresh`, or the stored records and text.
void refresh(const ApplicationsUserHistory& self, const ApplicationListCache& cache,
             const std::string& storedHash, const ApplicationList& fresh, bool userList,
             const std::string& organizationId, ApplicationList& answer) {
    if (fresh.empty()) return;
    // The backend client hands an unchanged answer on as the list it read before, which
    // worked its hash out already.
    const std::string hash = ApplicationListCache::hashText(fresh);
    printLine("comparando hash::: DB::: {} y hash del servicio:::: {}", platform::shown(storedHash),
              platform::shown(hash));
    const bool changed = storedHash != hash;
    printLine("{}", changed);
    if (!changed) {
        cache.confirm(*self.appsRepositoryService());
        return;
    }
    if (userList) {
        printLine("guardando hash::: {}= {}",
                  platform::shown(ApplicationsUserHistory::PREFIX_APPS_HASH),
                  platform::shown(hash));
    }
    AppList list = fresh.apps();  // the one copy: the stored records carry their organization
    for (App& app : list) app.physicalId = organizationId;
    answer = ApplicationList(std::move(list));
    // The stored text is the writer's text of these records: the answer carries it.
    answer.writtenJson([&](const AppList& records) {
        return cache.store(*self.appsRepositoryService(), *self.appTransformationService(), hash,
                           records);
    });
    printLine("avisar que hay version nueva.");
    self.busService()->sendAppsUpdate();
}

// Subscribes the backend's list and pushes it, after the cache step, into `out`. A failure in
// the cache step is logged and the list is pushed all the same: the request is answered.
void pushWhenFetched(const ApplicationsUserHistory& self, bool userList,
                     const ApplicationListCache& cache, const std::string& storedHash,
                     const rx::Observable<ApplicationList>& backend,
                     const std::string& organizationId, const rx::Emitter<ApplicationList>& out) {
    onFirstValue(backend, [&self, userList, cache, storedHash, organizationId,
                           out](const ApplicationList& fresh) {
        ApplicationList answer = fresh;
        try {
            if (userList) printResult(fresh);
            refresh(self, cache, storedHash, fresh, userList, organizationId, answer);
        } catch (...) {
            const auto failure = foundation::Failure::fromCurrentException();
            printError("refresh of the application list failed:");
            printMessageAndCause(failure);
        }
        out.onNext(answer);
    });
}

// The stored list of the cached branch; none when the cache may not be used, nothing is
// stored or its text is not usable. `storedHash` is set in every case.
std::optional<ApplicationList> cachedList(AppsRepositoryService& repository,
                                          const ApplicationListCache& cache, bool useCache,
                                          const std::string& organizationId,
                                          std::string& storedHash) {
    if (!useCache) {
        storedHash = cache.storedHash(repository);  // the fresh branch needs no list text
        return std::nullopt;
    }
    auto stored = cache.stored(repository);
    storedHash = stored ? stored->hash : "";
    if (!stored || storedHash.empty()) return std::nullopt;
    return ApplicationListCache::listOf(std::move(stored), organizationId);
}

}  // namespace

// Both cached lists answer from the owner's stored list when a hash is stored and the cache may
// be used; otherwise they ask the backend and compare with the hash read now, however late the
// backend answers.

foundation::rx::Observable<ApplicationList> ApplicationsUserHistory::getApplications(
    const std::string& userId, const std::string& organizationId, bool useCache) {
    rx::Emitter<ApplicationList> out;
    const auto cache = ApplicationListCache::ofUser(userId, organizationId);
    printLine("obteniendo hash");
    std::string storedHash;
    auto cached =
        cachedList(*appsRepositoryService_, cache, useCache, organizationId, storedHash);
    printLine("{}", platform::shown(storedHash));
    printLine("ya imprimi hash");
    if (cached) {
        printLine("obteniendo apps de la base de datos");
        printResult(*cached);
        out.onNext(*cached);
        return rx::Observable<ApplicationList>::fromEmitter(out);
    }
    onFirstValue(busService_->getToken(),
                 [this, userId, organizationId, cache, storedHash, out](const std::string& token) {
                     if (token.empty()) {
                         out.onNext(ApplicationList());
                         return;
                     }
                     printLine("obteniendo apps del servicio");
                     pushWhenFetched(*this, true, cache, storedHash,
                                     usersService_->getAppsList(userId, organizationId, token),
                                     organizationId, out);
                 });
    return rx::Observable<ApplicationList>::fromEmitter(out);
}

foundation::rx::Observable<ApplicationList> ApplicationsUserHistory::getDefaultApplications(
    const std::string& organizationId, bool useCache) {
    rx::Emitter<ApplicationList> out;
    const auto cache = ApplicationListCache::ofDefault(organizationId);
    printLine("enviar token");
    std::string storedHash;
    auto cached =
        cachedList(*appsRepositoryService_, cache, useCache, organizationId, storedHash);
    printLine("{}", platform::shown(storedHash));
    if (cached) {
        printLine("debo de sacar solo de la base mientras haya hash...");
        printLine("aqui invocar el otro metodo para revisar si hay otra version.");
        out.onNext(*cached);
        return rx::Observable<ApplicationList>::fromEmitter(out);
    }
    printLine("obtener las aplicaciones normales...");
    pushWhenFetched(*this, false, cache, storedHash,
                    usersService_->getDefaultAppsList(organizationId), organizationId, out);
    return rx::Observable<ApplicationList>::fromEmitter(out);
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

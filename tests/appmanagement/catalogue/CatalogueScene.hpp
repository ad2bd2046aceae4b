#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "MockBackend.hpp"
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "bus/service/Bus.hpp"
#include "platform/CountingHttpClient.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::appmanagement::scenario {

inline constexpr char kOrganization[] = "0123456789ab-00000000-0000-0000-0000-000000000001";
inline constexpr char kToken[] = "token-of-the-signed-in-user";

// The body of a list request.
inline std::string request(const std::string& userId, const std::string& organizationId) {
    return nlohmann::json{{"userId", userId}, {"organizationId", organizationId}}.dump();
}

// The body of a request that names one application, with `more` (",\"key\":value" members)
// after its id.
inline std::string appRequest(const std::string& idApp, const std::string& more = "") {
    std::string body = nlohmann::json{{"idApp", idApp}}.dump();
    return body.insert(body.size() - 1, more);
}

// An answer's failure message, "<no error>" for a success.
inline std::string messageOf(const bus::ResponseMessage& answer) {
    return answer.error() ? answer.error()->messageOrNull() : "<no error>";
}

// What the loopback catalogue backend answers; tests change it between requests. Handlers run
// on the mock's threads, so every access goes through the lock.
class FakeCatalogue {
  public:
    explicit FakeCatalogue(mockbackend::MockBackend& backend);

    // The user's list within the organization, as the backend's JSON text.
    void setUserList(const std::string& userId, const std::string& organizationId,
                     const std::vector<App>& apps);
    void setDefaultList(const std::string& organizationId, const std::vector<App>& apps);
    // Every list request fails with status 500.
    void failLists(bool fail);
    // The launch configuration of `idApp`; `delayMs` holds the answer back.
    void setConfiguration(const std::string& idApp, const std::string& json, int delayMs = 0);
    void setMicrofront(const std::string& idApp, const std::string& json);
    void setInstallAnswer(const std::string& json);

    // How many requests reached the path (e.g. "getAppsByPersonAndOrganization", "appSystemRole").
    int requestsTo(const std::string& pathPart) const;

  private:
    mockbackend::Answer list(const std::string& key) const;

    mockbackend::MockBackend& backend_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> lists_;
    std::map<std::string, std::pair<std::string, int>> configurations_;
    std::map<std::string, std::string> microfronts_;
    std::string installAnswer_;
    bool failLists_ = false;
};

// One catalogue served on the calling thread's bus over a fresh database, the in-memory secure
// store and libcurl against the loopback mock, with the login topics it asks ("getToken",
// "getUserInfo") served by the scene and the host topics it announces on ("appsUpdate",
// "MICROAPP_EVENTS") recorded. Build it on a fresh thread: each thread has a bus of its own.
class CatalogueScene {
  public:
    explicit CatalogueScene(const std::string& backendUrl);
    ~CatalogueScene();

    using Answers = std::shared_ptr<std::vector<bus::ResponseMessage>>;

    // Publishes and collects the answers; nothing is pumped.
    Answers publish(const std::string& topic, const std::string& id,
                    std::optional<std::string> parameters,
                    std::optional<std::string> headers = std::nullopt);
    // Publishes, lets every backend request and answer run, and expects exactly one answer.
    bus::ResponseMessage ask(const std::string& topic, const std::string& id,
                             std::optional<std::string> parameters,
                             std::optional<std::string> headers = std::nullopt);
    // Runs the main queue until no backend request is in flight and nothing is queued.
    void settle();

    // The session: a token answer, or an error answer when empty.
    std::string token = kToken;
    int tokenRequests = 0;
    // The user information answered on "getUserInfo"; an error answer when absent.
    std::optional<std::string> userInfo = R"({"sub":"s-1","username":"ana","name":"Ana"})";
    // When set, "getUserInfo" is answered only by answerUserInfo().
    bool holdUserInfo = false;
    void answerUserInfo();

    int appsUpdates = 0;
    std::vector<bus::RequestMessage> pageEvents;

    SQLiterAppsRepositoryService& store() { return *repository_; }
    std::filesystem::path databasePath() const;
    App row(const std::string& id) { return repository_->get(id); }

  private:
    tarvo::testing::TempDirectory directory_;
    std::shared_ptr<platform::headless::ManualMainQueue> queue_;
    std::shared_ptr<testing::HttpTraffic> traffic_;
    std::shared_ptr<tarvo::testing::CountingHttpClient> client_;
    std::shared_ptr<Database> database_;
    std::shared_ptr<SQLiterAppsRepositoryService> repository_;
    std::shared_ptr<AppManagementBus> catalogue_;
    std::vector<foundation::rx::Single<bus::ResponseMessage>::Emitter> heldUserInfo_;
    std::vector<bus::RequestMessage> requests_;
};

// An application as the backend lists it.
App listed(const std::string& id, const std::string& name);
// The list as the backend writes it, which is also the catalogue's answer text.
std::string listJson(const std::vector<App>& apps);
// A launch configuration envelope with a top bar.
std::string configurationJson(const std::string& idApp, const std::string& hash,
                              const std::string& url, const std::string& profileFields);

}  // namespace tarvo::appmanagement::scenario

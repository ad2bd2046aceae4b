/*
 * Stands in for everything around the catalogue: a table-driven HTTP backend that tests refill
 * between requests, and a scene that wires the catalogue to a temporary database, an in-memory key
 * store and the calling thread's bus. A request published on the bus reaches the catalogue, which
 * can ask the scene for a token or user information and call the backend; its answers are complete
 * once the main queue has been pumped. The backend's tables are read on the mock's threads and
 * guarded by one mutex, while the scene's own state has no lock and belongs to the thread that
 * built it.
 */
#include "CatalogueScene.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement::scenario {

namespace {

using mockbackend::Answer;
using mockbackend::RecordedRequest;
using Captures = std::vector<std::string>;

// Joins both ids into one map key: "ana" and "org" give "ana|org". An empty user gives "|org", the
// slot the default list is stored under and read from, so a user list set for an empty user id
// would replace that default.
std::string listKey(const std::string& user, const std::string& organization) {
    return user + "|" + organization;
}

}  // namespace

// The handlers registered here capture this, so the object must stay alive and in place for as
// long as the backend can receive requests.
FakeCatalogue::FakeCatalogue(mockbackend::MockBackend& backend) : backend_(backend) {
    backend.route("POST", "/dev/sivlanID/getAppsByPersonAndOrganization",
                  [this](const RecordedRequest& request, const Captures&) {
                      // at() throws when a member is missing, so a request that lacks either id is
                      // never mistaken for one with an empty list.
                      const auto body = nlohmann::json::parse(request.body);
                      return list(listKey(body.at("personSivlan"), body.at("organizationSivlan")));
                  });
    backend.route("POST", "/dev/sivlanID/findDefaultAppByOrganization",
                  [this](const RecordedRequest& request, const Captures&) {
                      const auto body = nlohmann::json::parse(request.body);
                      return list(listKey("", body.at("organizationSivlan")));
                  });
    // One handler serves both path prefixes below, so a test sets a configuration once whichever
    // prefix is requested. The wildcard part of the path is the table key, and "type=base64" in
    // the query switches the lookup to the micro-front table, whose answers carry no delay.
    const mockbackend::Handler configuration = [this](const RecordedRequest& request,
                                                      const Captures& captures) {
        std::lock_guard lock(mutex_);
        const bool microfront = request.query.find("type=base64") != std::string::npos;
        if (microfront) {
            auto found = microfronts_.find(captures.at(0));
            if (found == microfronts_.end()) return Answer::json(404, "{}");
            return Answer::json(200, found->second);
        }
        auto found = configurations_.find(captures.at(0));
        if (found == configurations_.end()) return Answer::json(404, "{}");
        // The delay travels with the answer instead of being slept here, so the lock is not held
        // for its duration and other requests can still be served.
        return Answer::json(200, found->second.first,
                            std::chrono::milliseconds(found->second.second));
    };
    backend.route("GET", "/dev/configuration/*", configuration);
    backend.route("GET", "/development/configuration/*", configuration);
    backend.route("POST", "/dev/sivlanID/appSystemRole",
                  [this](const RecordedRequest&, const Captures&) {
                      std::lock_guard lock(mutex_);
                      return Answer::json(200, installAnswer_);
                  });
    setInstallAnswer(R"({"error":"","description":"","appId":"x"})");
}

// A key without a list answers 200 with "[]", not 404, so a list a test did not set looks like a
// user without apps. The failure flag is checked first and leaves the stored lists alone; clearing
// it brings them back.
Answer FakeCatalogue::list(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (failLists_) return Answer::json(500, R"({"message":"down"})");
    auto found = lists_.find(key);
    return Answer::json(200, found == lists_.end() ? "[]" : found->second);
}

void FakeCatalogue::setUserList(const std::string& userId, const std::string& organizationId,
                                const std::vector<App>& apps) {
    std::lock_guard lock(mutex_);
    lists_[listKey(userId, organizationId)] = listJson(apps);
}

void FakeCatalogue::setDefaultList(const std::string& organizationId,
                                   const std::vector<App>& apps) {
    std::lock_guard lock(mutex_);
    lists_[listKey("", organizationId)] = listJson(apps);
}

void FakeCatalogue::failLists(bool fail) {
    std::lock_guard lock(mutex_);
    failLists_ = fail;
}

void FakeCatalogue::setConfiguration(const std::string& idApp, const std::string& json,
                                     int delayMs) {
    std::lock_guard lock(mutex_);
    // Replaces text and delay together: setting the same app again without a delay also drops the
    // earlier one.
    configurations_[idApp] = {json, delayMs};
}

void FakeCatalogue::setMicrofront(const std::string& idApp, const std::string& json) {
    std::lock_guard lock(mutex_);
    microfronts_[idApp] = json;
}

void FakeCatalogue::setInstallAnswer(const std::string& json) {
    std::lock_guard lock(mutex_);
    installAnswer_ = json;
}

// Matches by substring over the requests the backend has recorded, so a short part can count
// several routes: "/configuration/" counts both prefixes.
int FakeCatalogue::requestsTo(const std::string& pathPart) const {
    int count = 0;
    for (const auto& request : backend_.requests()) {
        if (request.path.find(pathPart) != std::string::npos) ++count;
    }
    return count;
}

// Members are initialised in the header's declaration order, and the client is built from the
// queue and the traffic counter, so those two must stay declared before it.
CatalogueScene::CatalogueScene(const std::string& backendUrl)
    : queue_(std::make_shared<platform::headless::ManualMainQueue>()),
      traffic_(std::make_shared<testing::HttpTraffic>()),
      client_(std::make_shared<tarvo::testing::CountingHttpClient>(traffic_, queue_)) {
    DBHelper helper(directory_.path());
    database_ = helper.createDb();
    // This repository and the catalogue share one database object, so tests can seed rows the
    // catalogue will read and inspect what it wrote.
    repository_ = std::make_shared<SQLiterAppsRepositoryService>(database_);

    CatalogueEnvironment environment;
    environment.httpClient = client_;
    environment.mainQueue = queue_;
    environment.keychain = std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
    environment.config.catalogue.baseUrl = backendUrl;
    environment.config.configuration.baseUrl = backendUrl;
    environment.config.apiGatewayKey = "dummyKey0123456789dummyKey0123456789abcd";
    environment.config.organizationId = kOrganization;
    catalogue_ = std::make_shared<AppManagementBus>(environment);
    catalogue_->initAppManagementBus(database_);

    // The subscribers below capture this and read the public fields at each request, so a test can
    // change the token or the user information halfway through a scene.
    auto& bus = bus::Bus::bus();
    using Single = foundation::rx::Single<bus::ResponseMessage>;
    bus.subscribe("getToken", [this](const bus::RequestMessage& request) {
        ++tokenRequests;
        if (token.empty()) {
            return Single::just(bus::ResponseMessage(request.id(), std::nullopt,
                                                     foundation::Failure("Sin sesión")));
        }
        return Single::just(bus::ResponseMessage(request.id(), token));
    });
    bus.subscribe("getUserInfo", [this](const bus::RequestMessage&) {
        auto [answer, emitter] = Single::pending();
        // The emitter is stored before the flag is checked, so immediate and held answers take the
        // same path. With holding switched off again, the next request also releases those still
        // waiting.
        heldUserInfo_.push_back(emitter);
        if (!holdUserInfo) answerUserInfo();
        return answer;
    });
    bus.subscribe("appsUpdate", [this](const bus::RequestMessage& request) {
        ++appsUpdates;
        return Single::just(bus::ResponseMessage(request.id(), ""));
    });
    bus.subscribe("MICROAPP_EVENTS", [this](const bus::RequestMessage& request) {
        pageEvents.push_back(request);
        return Single::just(bus::ResponseMessage(request.id(), ""));
    });
}

CatalogueScene::~CatalogueScene() {
    // Finishes outstanding requests while the queue, the client and the database still exist;
    // members are destroyed only after this body.
    settle();
}

std::filesystem::path CatalogueScene::databasePath() const {
    return DBHelper(directory_.path()).databasePath();
}

void CatalogueScene::answerUserInfo() {
    // Takes the waiting emitters out first: an answer can make the catalogue ask for the user
    // again, which would append to the member vector and invalidate a loop running over it.
    auto held = std::move(heldUserInfo_);
    heldUserInfo_.clear();
    for (const auto& emitter : held) {
        if (userInfo) {
            emitter.onSuccess(bus::ResponseMessage("id-getUserInfo", *userInfo));
        } else {
            emitter.onSuccess(bus::ResponseMessage("id-getUserInfo", std::nullopt,
                                                   foundation::Failure("Sin sesión")));
        }
    }
}

CatalogueScene::Answers CatalogueScene::publish(const std::string& topic, const std::string& id,
                                                std::optional<std::string> parameters,
                                                std::optional<std::string> headers) {
    // Shared with the callback, so an answer that arrives after this method has returned still has
    // a place to go.
    auto answers = std::make_shared<std::vector<bus::ResponseMessage>>();
    bus::RequestMessage request(id, std::move(headers), std::move(parameters));
    bus::Bus::bus()
        .publishAsync(topic, request)
        .subscribe([answers](const bus::ResponseMessage& answer) { answers->push_back(answer); });
    requests_.push_back(request);  // a later answer needs its request alive
    return answers;
}

bus::ResponseMessage CatalogueScene::ask(const std::string& topic, const std::string& id,
                                         std::optional<std::string> parameters,
                                         std::optional<std::string> headers) {
    auto answers = publish(topic, id, std::move(parameters), std::move(headers));
    settle();
    EXPECT_EQ(answers->size(), 1u) << topic << " " << id;
    // The expectation above does not stop the test, so with no answer an empty message is returned
    // instead of reading the front of an empty vector.
    return answers->empty() ? bus::ResponseMessage() : answers->front();
}

void CatalogueScene::settle() {
    EXPECT_TRUE(testing::settle(*queue_, *traffic_));
}

App listed(const std::string& id, const std::string& name) {
    App app(id, name);
    app.url = "http://127.0.0.1/apps/" + id + "/index.html";
    app.logo = "http://127.0.0.1/static/" + id + ".png";
    app.category = "pagos";
    return app;
}

std::string listJson(const std::vector<App>& apps) {
    return foundation::record::write(apps);
}

// The arguments are spliced in without escaping. `profileFields` lands inside an array and must
// already be JSON: "\"name\"" gives ["name"], and an empty text gives [].
std::string configurationJson(const std::string& idApp, const std::string& hash,
                              const std::string& url, const std::string& profileFields) {
    return R"({"id":")" + idApp + R"(","hash":")" + hash +
           R"(","data":{"topBar":{"backgroundColor":"#003366","textStyle":"light","titleText":"T"},)"
           R"("profileInformation":{"requiredApproval":false,"profileInformation":[)" +
           profileFields + R"(]},"functionalAccess":["generarQR"],"url":")" + url + R"("}})";
}

}  // namespace tarvo::appmanagement::scenario

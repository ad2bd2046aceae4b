// The catalogue on the bus over a real database file: GET_APPLICATIONS answered from the cached
// list of 1,000 applications, and OPEN_APPLICATION of an app that is already open (short form).
// The backend is an in-process fake that answers on the next turn of the main queue, so the
// figures are the catalogue's own cost; the library's log lines are written to a sink that
// drops them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "platform/Log.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace {

using namespace tarvo;
using appmanagement::App;
using Answer = foundation::rx::Single<bus::ResponseMessage>;

constexpr char kOrganization[] = "0123456789ab-00000000-0000-0000-0000-000000000001";

class DroppedLog final : public platform::Log {
  public:
    void line(platform::LogLevel, std::string_view) override {}
};

// Answers every list request with `list` and every configuration read with "nothing newer".
class FakeBackend final : public platform::HttpClient {
  public:
    FakeBackend(std::shared_ptr<platform::MainQueue> queue, std::string list)
        : queue_(std::move(queue)), list_(std::move(list)) {}

    void send(platform::HttpRequest request, Completion completion) override {
        platform::HttpResponse response;
        response.status = 200;
        response.headers.push_back({"Content-Type", "application/json"});
        const bool configuration = request.url.find("/configuration/") != std::string::npos;
        response.body = configuration ? R"({"id":"app-0","hash":""})" : list_;
        queue_->post([completion, response] { completion(platform::HttpResult::of(response)); });
    }

  private:
    std::shared_ptr<platform::MainQueue> queue_;
    std::string list_;
};

std::vector<App> applications(int count) {
    std::vector<App> apps;
    for (int i = 0; i < count; ++i) {
        App app("app-" + std::to_string(i), "Application " + std::to_string(i));
        app.url = "https://apps.example.test/" + std::to_string(i) + "/index.html";
        app.logo = "https://apps.example.test/" + std::to_string(i) + "/logo.png";
        app.category = "finance";
        apps.push_back(app);
    }
    return apps;
}

// One catalogue on this thread's bus over a database in a temp directory.
class Catalogue {
  public:
    explicit Catalogue(int applicationCount)
        : previousLog_(platform::Log::setCurrent(std::make_shared<DroppedLog>())) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
        appmanagement::CatalogueEnvironment environment;
        environment.httpClient = std::make_shared<FakeBackend>(
            queue_, foundation::record::write(applications(applicationCount)));
        environment.mainQueue = queue_;
        environment.keychain = std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
        environment.config.catalogue.baseUrl = "http://127.0.0.1:9";
        environment.config.configuration.baseUrl = "http://127.0.0.1:9";
        environment.config.organizationId = kOrganization;
        catalogue_ = std::make_shared<appmanagement::AppManagementBus>(environment);
        catalogue_->initAppManagementBus(appmanagement::DBHelper(directory_).createDb());
        bus::Bus::bus().subscribe("getToken", [](const bus::RequestMessage& r) {
            return Answer::just(bus::ResponseMessage(r.id(), "token"));
        });
    }
    ~Catalogue() {
        platform::Log::setCurrent(previousLog_);
        std::filesystem::remove_all(directory_);
    }

    // Publishes and answers the first answer, running the main queue when it comes later.
    bus::ResponseMessage ask(const std::string& topic, const std::string& parameters) {
        auto answer = std::make_shared<std::optional<bus::ResponseMessage>>();
        bus::RequestMessage request("1", std::nullopt, parameters);
        bus::Bus::bus()
            .publishAsync(topic, request)
            .subscribe([answer](const bus::ResponseMessage& r) {
                if (!*answer) *answer = r;
            });
        while (!*answer && queue_->runOnce()) {
        }
        return answer->value_or(bus::ResponseMessage());
    }

    platform::headless::ManualMainQueue& queue() { return *queue_; }

  private:
    std::shared_ptr<platform::Log> previousLog_;
    std::filesystem::path directory_;
    std::shared_ptr<platform::headless::ManualMainQueue> queue_ =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<appmanagement::AppManagementBus> catalogue_;
};

const std::string kListRequest =
    std::string(R"({"userId":"ana","organizationId":")") + kOrganization + R"("})";

// One catalogue for the whole run: its topics stay on this thread's bus for good, so a second
// one would serve every request a second time. Its list of 1,000 applications and hash are
// stored, and app-0 is open as X1.
Catalogue& catalogue() {
    static Catalogue shared(1000);
    static const bool ready = [] {
        shared.ask("IS_APPS_UPDATE", kListRequest);
        shared.queue().runUntilIdle();
        shared.ask("SET_ID_OPEN_APPLICATION", R"({"idApp":"app-0","idOpen":"X1"})");
        shared.queue().runUntilIdle();
        return true;
    }();
    (void)ready;
    return shared;
}

void BM_GetApplicationsFromCache(benchmark::State& state) {
    Catalogue& shared = catalogue();
    for (auto _ : state) {
        auto answer = shared.ask("GET_APPLICATIONS", kListRequest);
        benchmark::DoNotOptimize(answer);
        state.PauseTiming();
        shared.queue().runUntilIdle();  // the refresh behind the answer
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GetApplicationsFromCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenApplicationAlreadyOpen(benchmark::State& state) {
    Catalogue& shared = catalogue();
    for (auto _ : state) {
        auto answer = shared.ask("OPEN_APPLICATION", R"({"idApp":"app-0"})");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_OpenApplicationAlreadyOpen)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

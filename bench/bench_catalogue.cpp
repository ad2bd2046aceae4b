// The catalogue on the bus over a real database file:
// - GET_APPLICATIONS answered from the cached list of 1,000, 10,000 and 100,000 applications,
//   next to its floor: reading the same stored list text from the same file with the raw
//   sqlite3 C API. Every size times the same kind of request: one untimed request first, so
//   that each timed one is answered from the list the catalogue keeps, and the refresh each
//   request starts run between the requests in paused time. Each also reports the peak of the
//   heap bytes live during one request (`peakMB`), the answer's size (`answerMB`) and their
//   ratio;
// - OPEN_APPLICATION of an app that is already open (short form), next to a bare GET_STATE.
// The backend is an in-process fake that answers on the next turn of the main queue, so the
// figures are the catalogue's own cost; the library's log lines go to a sink that drops them,
// GET_APPLICATIONS and OPEN_APPLICATION measured with the sink taking only the errors and
// taking every line, the latter twice: requests one after the other, and requests with 40
// distinct lines of other work printed between them (in paused time), as in a running host, so
// that what a request prints costs its full price whatever the log keeps of the lines before.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Allocations.hpp"
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"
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

// The user whose list holds `count` applications.
std::string userOf(int count) {
    return "user" + std::to_string(count);
}

std::vector<App> applications(int count) {
    std::vector<App> apps;
    apps.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        App app("app-" + std::to_string(i), "Application " + std::to_string(i));
        app.url = "https://apps.example.test/" + std::to_string(i) + "/index.html";
        app.logo = "https://apps.example.test/" + std::to_string(i) + "/logo.png";
        app.category = "finance";
        apps.push_back(std::move(app));
    }
    return apps;
}

// Answers each user's list request with that user's list (see userOf) and every configuration
// read with "nothing newer".
class FakeBackend final : public platform::HttpClient {
  public:
    explicit FakeBackend(std::shared_ptr<platform::MainQueue> queue) : queue_(std::move(queue)) {}

    void addList(int count) {
        lists_[userOf(count)] =
            std::make_shared<const std::string>(foundation::record::write(applications(count)));
    }

    void send(platform::HttpRequest request, Completion completion) override {
        std::shared_ptr<const std::string> body =
            std::make_shared<const std::string>(R"({"id":"app-0","hash":""})");
        for (const auto& [user, list] : lists_) {
            if (request.body.find("\"" + user + "\"") != std::string::npos) body = list;
        }
        queue_->post([completion, body] {
            platform::HttpResponse response;
            response.status = 200;
            response.headers.push_back({"Content-Type", "application/json"});
            response.body = *body;
            completion(platform::HttpResult::of(std::move(response)));
        });
    }

  private:
    std::shared_ptr<platform::MainQueue> queue_;
    std::map<std::string, std::shared_ptr<const std::string>> lists_;
};

std::string listRequest(int count) {
    return R"({"userId":")" + userOf(count) + R"(","organizationId":")" + kOrganization + R"("})";
}

// One catalogue on this thread's bus over a database in a temp directory. Its topics stay on
// the bus for good, so a second one would serve every request a second time: the benchmarks
// share this one (see catalogue()).
class Catalogue {
  public:
    Catalogue() : previousLog_(platform::Log::setCurrent(std::make_shared<DroppedLog>())) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
        backend_ = std::make_shared<FakeBackend>(queue_);
        appmanagement::CatalogueEnvironment environment;
        environment.httpClient = backend_;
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
        // The one copy a caller makes is of the answer it is handed; it keeps that one.
        return *answer ? std::move(**answer) : bus::ResponseMessage();
    }

    // Stores a list of `count` applications for userOf(count), once.
    void storeList(int count) {
        if (!stored_.insert(count).second) return;
        backend_->addList(count);
        ask("IS_APPS_UPDATE", listRequest(count));
        queue_->runUntilIdle();
    }

    platform::headless::ManualMainQueue& queue() { return *queue_; }
    std::string databasePath() const {
        return appmanagement::DBHelper(directory_).databasePath().string();
    }

  private:
    std::shared_ptr<platform::Log> previousLog_;
    std::filesystem::path directory_;
    std::shared_ptr<platform::headless::ManualMainQueue> queue_ =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<FakeBackend> backend_;
    std::shared_ptr<appmanagement::AppManagementBus> catalogue_;
    std::set<int> stored_;
};

// app-0 of the 1,000-app list is open as X1.
Catalogue& catalogue() {
    static Catalogue shared;
    static const bool ready = [] {
        shared.storeList(1000);
        shared.ask("SET_ID_OPEN_APPLICATION", R"({"idApp":"app-0","idOpen":"X1"})");
        shared.queue().runUntilIdle();
        return true;
    }();
    (void)ready;
    return shared;
}

// The floor: the stored list's text read from the same file by the raw C API, under the key the
// catalogue gives a user's list.
class StoredListReader {
  public:
    StoredListReader(const std::string& path, int count) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, kSql, -1, &select_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        key_ = "user:" + std::to_string(userOf(count).size()) + ":" + userOf(count) + "@" +
               kOrganization;
    }
    ~StoredListReader() {
        sqlite3_finalize(select_);
        sqlite3_close_v2(db_);
    }
    std::string read() {
        sqlite3_bind_text(select_, 1, key_.data(), static_cast<int>(key_.size()), SQLITE_STATIC);
        std::string text;
        if (sqlite3_step(select_) == SQLITE_ROW) {
            text.assign(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
        }
        sqlite3_reset(select_);
        if (text.empty()) throw std::runtime_error("no stored list under " + key_);
        return text;
    }

  private:
    static constexpr const char* kSql = "SELECT list FROM appListCache WHERE owner = ?1";
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    std::string key_;
};

void reportMemory(benchmark::State& state, const std::function<std::size_t()>& request) {
    tarvo::bench::AllocationScope scope;
    const std::size_t answerBytes = request();
    const double peak = static_cast<double>(scope.peakBytes());
    state.counters["peakMB"] = peak / 1e6;
    state.counters["answerMB"] = static_cast<double>(answerBytes) / 1e6;
    state.counters["peak/answer"] = peak / static_cast<double>(answerBytes);
}

// The lines a benchmark's sink takes, as its argument says: 0 only the errors, as a host that
// keeps its log for failures does; 1 every line; 2 every line, with 40 distinct lines of other
// work printed between requests (see between()). Every line again afterwards.
class LinesTaken {
  public:
    explicit LinesTaken(std::int64_t argument) : others_(argument == 2) {
        platform::Log::setThreshold(argument != 0 ? platform::LogThreshold::info
                                                  : platform::LogThreshold::error);
    }
    ~LinesTaken() { platform::Log::setThreshold(platform::LogThreshold::info); }

    // Between two timed requests: the 40 lines, when the argument asks for them, each unlike
    // any line printed before it.
    void between() {
        if (!others_) return;
        for (int i = 0; i < 40; ++i) {
            ++printed_;
            platform::printLine("another part of the host at work: step {} of {}", printed_,
                                std::to_string(printed_ * 7919));
        }
    }
    bool others() const { return others_; }

  private:
    bool others_;
    std::uint64_t printed_ = 0;
};

// Arguments: the list's size, and the lines the sink takes (see LinesTaken).
void BM_GetApplicationsFromCache(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Catalogue& shared = catalogue();
    LinesTaken lines(state.range(1));
    shared.storeList(count);
    const std::string parameters = listRequest(count);
    auto request = [&] {
        auto answer = shared.ask("GET_APPLICATIONS", parameters);
        benchmark::DoNotOptimize(answer);
        const std::size_t size = answer.result() ? answer.result()->size() : 0;
        if (size < static_cast<std::size_t>(count)) throw std::runtime_error("no list answered");
        return size;
    };
    // The catalogue keeps only the list read last, and the benchmark before this one may have
    // read another: one request untimed, so that every size times requests answered the same
    // way. Left in, that one read from the file would weigh 1/6 of the 100,000-app figure and
    // 1/300 of the 1,000-app one, and the per-app ratio would compare different things.
    request();
    shared.queue().runUntilIdle();
    for (auto _ : state) {
        request();
        state.PauseTiming();
        shared.queue().runUntilIdle();  // the refresh behind the answer
        lines.between();
        state.ResumeTiming();
    }
    reportMemory(state, request);
    shared.queue().runUntilIdle();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FloorReadStoredListText(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Catalogue& shared = catalogue();
    shared.storeList(count);
    StoredListReader reader(shared.databasePath(), count);
    for (auto _ : state) benchmark::DoNotOptimize(reader.read());
    reportMemory(state, [&] { return reader.read().size(); });
    state.SetItemsProcessed(state.iterations() * count);
}

// Argument: the lines the sink takes (see LinesTaken). With other lines between requests each
// request is timed by itself (manual time, on the steady clock): a pause of the benchmark's
// timer is counted too, and costs more than a microsecond on a virtual machine.
void BM_OpenApplicationAlreadyOpen(benchmark::State& state) {
    Catalogue& shared = catalogue();
    LinesTaken lines(state.range(0));
    auto open = [&] {
        auto answer = shared.ask("OPEN_APPLICATION", R"({"idApp":"app-0"})");
        benchmark::DoNotOptimize(answer);
    };
    if (!lines.others()) {
        for (auto _ : state) open();
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        open();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        lines.between();
    }
}

// Argument: as the open's, whether the sink takes the info lines.
void BM_GetState(benchmark::State& state) {
    Catalogue& shared = catalogue();
    const LinesTaken lines(state.range(0));
    for (auto _ : state) {
        auto answer = shared.ask("GET_STATE", R"({"idState":"maOnshow-app-0"})");
        benchmark::DoNotOptimize(answer);
    }
}

// The refresh each request starts runs in paused time, so a fixed number of requests per size
// bounds the run: left to itself the benchmark would run requests until their timed part alone
// filled its minimum time, each with a refresh of the whole list behind it.
BENCHMARK(BM_GetApplicationsFromCache)
    ->ArgsProduct({{1000}, {0, 1, 2}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetApplicationsFromCache)
    ->ArgsProduct({{10000}, {0, 1, 2}})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetApplicationsFromCache)
    ->ArgsProduct({{100000}, {0, 1}})
    ->Iterations(6)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorReadStoredListText)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenApplicationAlreadyOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenApplicationAlreadyOpen)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

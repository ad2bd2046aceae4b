// The library's start-up as a host meets it, each run in a fresh process (the start-up happens
// once per process) on a fresh data directory, against the loopback mock backend running in
// this program:
// - StartUp: SDKTarvoApi::initSDK until it answers ready (manual time: the child's own clock
//   around the call), with the child's resident memory (VmRSS) just before initSDK and after
//   the start-up, a sign-in ("login") and a list ("GET_APPLICATIONS") as counters
//   (`rssBeforeMB`, `rssAfterMB`, `rssGrowthMB`);
// - DatabaseOpen: the catalogue database alone opened through the same DBHelper on a fresh
//   directory in the same kind of child (the file is missing: built aside and linked in place);
// - DatabaseOpenInPlace: the same where an empty file already stands at the database's name, so
//   SQLite creates the schema in place, as every new file was created before;
// - SchemaFloor: the floor, a bare sqlite3_open of a new file and the same schema (tables,
//   indexes, list cache, version) in one transaction, without write-ahead logging.
// Targets: StartUp's median at most 20 ms; rssGrowthMB at most 10.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CatalogueRoutes.hpp"
#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/AppListQueries.hpp"
#include "appmanagement/store/periphery/repository/data/Schema.hpp"
#include "bus/service/Bus.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "platform/LogLine.hpp"
#include "platform/headless/ManualMainQueue.hpp"

extern char** environ;

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

constexpr char kOrganization[] = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";

// ---- the child ----

// This process's resident memory, in kB.
long residentKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    throw std::runtime_error("no VmRSS in /proc/self/status");
}

std::filesystem::path freshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sdktarvo-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Publishes on the bus and pumps the queue until the first answer, at most 20 s; throws when it
// does not come or is no success.
void askOnBus(platform::headless::ManualMainQueue& queue, const std::string& topic,
              const std::string& parameters) {
    std::optional<bus::ResponseMessage> answer;
    const bus::RequestMessage request("startup-" + topic, std::nullopt, parameters);
    bus::Bus::bus().publishAsync(topic, request).subscribe([&](const bus::ResponseMessage& r) {
        if (!answer) answer = r;
        request.complete();
    });
    queue.runUntil([&] { return answer.has_value(); }, std::chrono::seconds(20));
    if (!answer || !answer->isSuccess()) throw std::runtime_error(topic + " did not succeed");
}

// Prints "<ns> <rssBeforeKB> <rssAfterKB>" for one start-up, sign-in and list.
int startUpChild(const std::string& backendUrl) {
    const auto directory = freshDirectory();
    auto queue = std::make_shared<platform::headless::ManualMainQueue>();
    facade::StartSettings settings;
    for (auto* endpoint : {&settings.config.catalogue, &settings.config.configuration,
                           &settings.config.identity, &settings.config.metadataAndPin,
                           &settings.config.paymentGateway, &settings.config.rechargeGateway,
                           &settings.config.balanceService}) {
        endpoint->baseUrl = backendUrl;
    }
    settings.config.apiGatewayKey = "startup-bench-key";
    settings.config.organizationId = kOrganization;
    settings.config.dataDirectory = directory;
    settings.mainQueue = queue;
    settings.log = facade::LogSettings{{}, platform::LogThreshold::off};
    appmanagement::DBHelper database(directory);

    const long before = residentKB();
    const auto start = Clock::now();
    const facade::InitResult result = facade::SDKTarvoApi::shared().initSDK(database, settings);
    const auto elapsed = Clock::now() - start;
    if (!result.ok()) throw std::runtime_error("initSDK: " + result.failure->messageOrNull());

    askOnBus(*queue, "login", R"({"username":"demo.user","password":"Secreto123"})");
    askOnBus(*queue, "GET_APPLICATIONS",
             std::string(R"({"userId":"demo.user","organizationId":")") + kOrganization + "\"}");
    const long after = residentKB();
    std::printf("%lld %ld %ld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()),
                before, after);
    std::filesystem::remove_all(directory);
    return 0;
}

void execute(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

// The floor: a new file, its schema in one transaction, SQLite's defaults otherwise.
void createSchemaBare(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
    execute(db, "BEGIN IMMEDIATE");
    for (const char* statement : appmanagement::Schema::instance().createStatements()) {
        execute(db, statement);
    }
    execute(db, appmanagement::AppListQueries::createStatement());
    execute(db, "PRAGMA user_version = 1");
    execute(db, "COMMIT");
    // Closing is left out of the time, as the store's open leaves its connections open.
    sqlite3_close_v2(db);
}

// Prints "<ns> 0 0" for opening the database alone: `mode` "fresh", "in-place" or "floor".
int databaseChild(const std::string& mode) {
    const auto directory = freshDirectory();
    appmanagement::DBHelper database(directory);
    std::filesystem::create_directories(database.databasePath().parent_path());
    if (mode == "in-place") std::ofstream(database.databasePath()).close();
    std::shared_ptr<appmanagement::Database> opened;
    const auto start = Clock::now();
    if (mode == "floor") {
        createSchemaBare(database.databasePath());
    } else {
        opened = database.createDb();
    }
    const auto elapsed = Clock::now() - start;
    std::printf("%lld 0 0\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)
                                      .count()));
    opened.reset();
    std::filesystem::remove_all(directory);
    return 0;
}

// ---- the benchmark ----

struct ChildFigures {
    double seconds;
    long rssBeforeKB;
    long rssAfterKB;
};

std::string& backendUrl() {
    static std::string url;
    return url;
}

// Runs this program again as `mode` (with `argument`, the backend's address when empty) and
// reads its one line of figures.
ChildFigures runChild(const char* mode, const char* argument) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string second = *argument != '\0' ? argument : backendUrl();
    std::vector<char*> argv{self.data(), const_cast<char*>(mode), second.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("posix_spawn failed");
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long ns = 0;
    ChildFigures figures{};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lld %ld %ld", &ns, &figures.rssBeforeKB,
                    &figures.rssAfterKB) != 3) {
        throw std::runtime_error(std::string(mode) + " child failed: " + text);
    }
    figures.seconds = static_cast<double>(ns) / 1e9;
    return figures;
}

void measure(benchmark::State& state, const char* mode, const char* argument = "") {
    double before = 0, after = 0;
    try {
        for (auto _ : state) {
            const ChildFigures figures = runChild(mode, argument);
            state.SetIterationTime(figures.seconds);
            before += static_cast<double>(figures.rssBeforeKB);
            after += static_cast<double>(figures.rssAfterKB);
        }
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    const double runs = static_cast<double>(state.iterations()) * 1024.0;
    state.counters["rssBeforeMB"] = before / runs;
    state.counters["rssAfterMB"] = after / runs;
    state.counters["rssGrowthMB"] = (after - before) / runs;
}

void StartUp(benchmark::State& state) { measure(state, "--start-up-child"); }
void DatabaseOpen(benchmark::State& state) { measure(state, "--database-child", "fresh"); }
void DatabaseOpenInPlace(benchmark::State& state) {
    measure(state, "--database-child", "in-place");
}
void SchemaFloor(benchmark::State& state) { measure(state, "--database-child", "floor"); }

// Each iteration is a process; five make one repetition.
BENCHMARK(StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DatabaseOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DatabaseOpenInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SchemaFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--start-up-child") return startUpChild(argv[2]);
        if (argc == 3 && std::string(argv[1]) == "--database-child") return databaseChild(argv[2]);
    } catch (const std::exception& failure) {
        std::printf("%s\n", failure.what());
        return 1;
    }
    mockbackend::MockBackend backend;
    mockbackend::CatalogueRoutes{MOCK_BACKEND_DATA_DIR}.addTo(backend);
    mockbackend::PaymentRoutes{}.addTo(backend);
    mockbackend::IdentityRoutes{}.addTo(backend);
    backendUrl() = backend.baseUrl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

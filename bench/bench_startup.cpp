// The library's start-up as a host meets it, each run in a fresh process (the start-up happens
// once per process) on a fresh data directory, against the loopback mock backend running in
// this program:
// - StartUp: SDKTarvoApi::initSDK until it answers ready (manual time: the child's own clock
//   around the call), with the child's resident memory (VmRSS) just before initSDK and after
//   the start-up, a sign-in ("login") and a list ("GET_APPLICATIONS") as counters
//   (`rssBeforeMB`, `rssAfterMB`, `rssGrowthMB`);
// - DatabaseOpen: the floor, the catalogue database alone opened through the same DBHelper on
//   a fresh directory in the same kind of child.
// Targets: StartUp's median at most 20 ms; rssGrowthMB at most 10.
#include <benchmark/benchmark.h>
#include <spawn.h>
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
#include "bus/service/Bus.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "platform/Log.hpp"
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

// Prints "<ns> 0 0" for opening the database alone.
int databaseChild() {
    const auto directory = freshDirectory();
    appmanagement::DBHelper database(directory);
    const auto start = Clock::now();
    const auto opened = database.createDb();
    const auto elapsed = Clock::now() - start;
    std::printf("%lld 0 0\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)
                                      .count()));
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

// Runs this program again as `mode` and reads its one line of figures.
ChildFigures runChild(const char* mode) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{self.data(), const_cast<char*>(mode), backendUrl().data(), nullptr};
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

void measure(benchmark::State& state, const char* mode) {
    double before = 0, after = 0;
    try {
        for (auto _ : state) {
            const ChildFigures figures = runChild(mode);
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
void DatabaseOpen(benchmark::State& state) { measure(state, "--database-child"); }

// Each iteration is a process; five make one repetition.
BENCHMARK(StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DatabaseOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--start-up-child") return startUpChild(argv[2]);
        if (argc == 3 && std::string(argv[1]) == "--database-child") return databaseChild();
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

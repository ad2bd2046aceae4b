// Whole processes side by side, each run a fresh process started and waited for here:
// - StartLinkingLibrary: a program that links libsdktarvo as a host links it and calls
//   nothing, next to the same program linking WebKitGTK alone (the floor): what loading the
//   library and its dependencies costs before main. Target: at most 1.5x the floor.
// - FirstPageThroughLibrary: process start to the first micro-app page as a host gets there
//   (initSDK, a sign-in, the user's list, the micro-app opened in a WebKitGTK window, until the
//   page reports that it has loaded), next to a bare WebKitGTK window loading the same page from
//   the same mock until the page's first bridge message (the floor). Target: at most 1.15x.
// The loopback mock runs in this program for both. The page runs need a display (scripts/bench
// runs this program under xvfb-run); without one they are skipped.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CatalogueRoutes.hpp"
#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"
#include "StaticFileRoutes.hpp"

extern char** environ;

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

// Runs the program to its end; answers the wall time from spawn to exit.
double runProcess(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments[0] + " failed");
    }
    return elapsed.count();
}

void timeRuns(benchmark::State& state, const std::function<std::vector<std::string>()>& command) {
    try {
        runProcess(command());  // the files in the page cache, as for every later run
        for (auto _ : state) state.SetIterationTime(runProcess(command()));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The mock every backend and the micro-app page are served from, for the program's life.
const mockbackend::MockBackend& backend() {
    static mockbackend::MockBackend* shared = [] {
        auto* mock = new mockbackend::MockBackend();
        mockbackend::CatalogueRoutes catalogue{MOCK_BACKEND_DATA_DIR};
        catalogue.servedOrigin = mock->baseUrl();
        catalogue.addTo(*mock);
        mockbackend::PaymentRoutes{}.addTo(*mock);
        mockbackend::IdentityRoutes{}.addTo(*mock);
        mockbackend::StaticFileRoutes{"/apps/recargas", DEMO_APP_DIR}.addTo(*mock);
        return mock;
    }();
    return *shared;
}

bool hasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

void BM_StartLinkingLibrary(benchmark::State& state) {
    timeRuns(state, [] { return std::vector<std::string>{EMPTY_LINKING_LIBRARY}; });
}

void BM_FloorStartLinkingWebKit(benchmark::State& state) {
    timeRuns(state, [] { return std::vector<std::string>{EMPTY_LINKING_WEBKIT}; });
}

void BM_FirstPageThroughLibrary(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("tarvo-first-page-" + std::to_string(getpid()));
    timeRuns(state, [&] {
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        return std::vector<std::string>{FIRST_PAGE_LIBRARY, backend().baseUrl(), scratch.string()};
    });
    std::filesystem::remove_all(scratch);
}

void BM_FloorFirstPageBareWebKit(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    timeRuns(state, [] {
        return std::vector<std::string>{FIRST_PAGE_WEBKIT,
                                        backend().baseUrl() + "/apps/recargas/index.html"};
    });
}

BENCHMARK(BM_StartLinkingLibrary)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStartLinkingWebKit)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageThroughLibrary)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFirstPageBareWebKit)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

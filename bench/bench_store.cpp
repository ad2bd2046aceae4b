// Catalogue store on a real database file in a temp directory, and the sealed-file secure
// store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"

namespace {

using namespace tarvo::appmanagement;

// A temp directory that lives as long as the benchmark.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX");
        path_ = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

App application(int i) {
    App app("app-" + std::to_string(i), "Application " + std::to_string(i));
    app.physicalId = "org";
    app.url = "https://apps.example.test/" + std::to_string(i);
    app.logo = "logo.png";
    app.status = "closed";
    app.category = "finance";
    return app;
}

void BM_InsertThousandAppsInOneTransaction(benchmark::State& state) {
    Scratch scratch;
    auto db = DBHelper(scratch.path()).createDb();
    SQLiterAppsRepositoryService repo(db);
    for (auto _ : state) {
        db->transaction([&] {
            repo.emptyApplications();
            for (int i = 0; i < 1000; ++i) repo.insert(application(i));
        });
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InsertThousandAppsInOneTransaction)->Unit(benchmark::kMillisecond);

void BM_ReadAllThousandApps(benchmark::State& state) {
    Scratch scratch;
    auto db = DBHelper(scratch.path()).createDb();
    SQLiterAppsRepositoryService repo(db);
    db->transaction([&] {
        for (int i = 0; i < 1000; ++i) repo.insert(application(i));
    });
    for (auto _ : state) benchmark::DoNotOptimize(repo.getAll());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadAllThousandApps)->Unit(benchmark::kMillisecond);

void BM_StateRoundTrip(benchmark::State& state) {
    Scratch scratch;
    SQLiterAppsRepositoryService repo(DBHelper(scratch.path()).createDb());
    int i = 0;
    for (auto _ : state) {
        repo.insertState("hash", std::to_string(++i));
        benchmark::DoNotOptimize(repo.getState("hash"));
    }
}
BENCHMARK(BM_StateRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_SecurePutGet(benchmark::State& state) {
    Scratch scratch;
    tarvo::platform::linux_impl::FileSecureKeyValueStore store(scratch.path() / "secure");
    std::string token(800, 't');
    for (auto _ : state) {
        store.put("appsEncrypted", "tokenActual", token);
        benchmark::DoNotOptimize(store.get("appsEncrypted", "tokenActual", ""));
    }
}
BENCHMARK(BM_SecurePutGet)->Unit(benchmark::kMicrosecond);

void BM_SecureGet(benchmark::State& state) {
    Scratch scratch;
    tarvo::platform::linux_impl::FileSecureKeyValueStore store(scratch.path() / "secure");
    store.put("appsEncrypted", "tokenActual", std::string(800, 't'));
    for (auto _ : state) benchmark::DoNotOptimize(store.get("appsEncrypted", "tokenActual", ""));
}
BENCHMARK(BM_SecureGet)->Unit(benchmark::kMicrosecond);

}  // namespace

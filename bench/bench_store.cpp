// The catalogue store on a real database file in a temp directory, next to the raw sqlite3 C
// API running the same statements on the same kind of file (write-ahead log, same schema), and
// the sealed-file secure store.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "foundation/record/Record.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"

namespace {

using namespace tarvo::appmanagement;

constexpr int kApps = 1000;

// The heap is kept between iterations, for the library and the raw peer alike. Otherwise glibc
// hands the freed rows of each read (about 1 MB) back to the kernel and the next read faults
// them in again: on a virtual machine those faults cost several times the read itself and
// vary from run to run, which hid the store's own cost behind the machine's.
const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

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

const std::vector<App>& applications() {
    static const std::vector<App> apps = [] {
        std::vector<App> list;
        for (int i = 0; i < kApps; ++i) list.push_back(application(i));
        return list;
    }();
    return apps;
}

// --- the raw C API, same statements ---------------------------------------------------------

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

class RawStore {
  public:
    // A database file made by the library (schema and version), opened as it opens it.
    explicit RawStore(const std::filesystem::path& base) {
        DBHelper(base).createDb();
        check(db_, sqlite3_open_v2(DBHelper(base).databasePath().c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr));
        check(db_, sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
        insert_ = prepare(
            "INSERT OR REPLACE INTO application (\n    id,\n    physicalId,\n    name,\n"
            "    embedded,\n    logo,\n    url,\n    status,\n    icon,\n    iconMime,\n"
            "    category,\n    hash,\n    data\n)\n"
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        empty_ = prepare("DELETE FROM application");
        selectAll_ = prepare("SELECT *\nFROM application");
    }
    ~RawStore() {
        for (sqlite3_stmt* s : {insert_, empty_, selectAll_}) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }

    void replaceAll(const std::vector<App>& apps) {
        check(db_, sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        run(empty_);
        for (const App& app : apps) {
            int i = 0;
            for (const std::string* text : {&app.id, &app.physicalId, &app.name}) {
                bindText(++i, *text);
            }
            check(db_, sqlite3_bind_int64(insert_, ++i, app.embedded ? 1 : 0));
            for (const std::string* text : {&app.logo, &app.url, &app.status, &app.icon,
                                            &app.iconMime, &app.category, &app.hash, &app.data}) {
                bindText(++i, *text);
            }
            run(insert_);
        }
        check(db_, sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr));
    }

    [[gnu::noinline]] std::vector<App> readAll() {
        std::vector<App> apps;
        int code;
        while ((code = sqlite3_step(selectAll_)) == SQLITE_ROW) {
            App& app = apps.emplace_back();
            std::string* columns[] = {&app.id,
                                      &app.physicalId,
                                      &app.name,
                                      &app.logo,
                                      &app.url,
                                      &app.status,
                                      nullptr,
                                      &app.topBar,
                                      &app.tabBar,
                                      &app.exposedFunctionalities,
                                      &app.profileInformation,
                                      &app.resourceAccess,
                                      &app.applicationRelated,
                                      &app.functionalAccess,
                                      &app.idOpen,
                                      &app.icon,
                                      &app.iconMime,
                                      &app.category,
                                      &app.hash,
                                      &app.data};
            for (int c = 0; c < 20; ++c) {
                if (columns[c] == nullptr) {
                    app.embedded = sqlite3_column_int64(selectAll_, c) == 1;
                    continue;
                }
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, c));
                if (text != nullptr) {
                    columns[c]->assign(
                        text, static_cast<std::size_t>(sqlite3_column_bytes(selectAll_, c)));
                }
            }
        }
        check(db_, code);
        sqlite3_reset(selectAll_);
        return apps;
    }

  private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        check(db_,
              sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
        return statement;
    }
    void bindText(int index, const std::string& text) {
        check(db_, sqlite3_bind_text64(insert_, index, text.data(), text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8));
    }
    void run(sqlite3_stmt* statement) {
        check(db_, sqlite3_step(statement));
        check(db_, sqlite3_reset(statement));
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* empty_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
};

// --- benchmarks -----------------------------------------------------------------------------

void BM_InsertThousandAppsInOneTransaction(benchmark::State& state) {
    Scratch scratch;
    auto db = DBHelper(scratch.path()).createDb();
    SQLiterAppsRepositoryService repo(db);
    for (auto _ : state) {
        db->transaction([&] {
            repo.emptyApplications();
            for (const App& app : applications()) repo.insert(app);
        });
    }
    state.SetItemsProcessed(state.iterations() * kApps);
}

// A first list of 1,000 apps as the catalogue stores it: the list's JSON text written (as the
// catalogue writes it before storing), the list's row with that text, a row per app and the
// deletion of unlisted rows, in the one transaction of the store; the rows are emptied first in
// the same transaction, as the raw peer does.
void BM_StoreFirstListOfThousandApps(benchmark::State& state) {
    Scratch scratch;
    auto db = DBHelper(scratch.path()).createDb();
    SQLiterAppsRepositoryService repo(db);
    for (auto _ : state) {
        const CachedAppList list{"1", tarvo::foundation::record::write(applications())};
        db->transaction([&] {
            repo.emptyApplications();
            if (!repo.storeAppList("owner", list, applications())) {
                throw std::runtime_error("the list was not stored");
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kApps);
}

void BM_RawInsertThousandAppsInOneTransaction(benchmark::State& state) {
    Scratch scratch;
    RawStore raw(scratch.path());
    for (auto _ : state) raw.replaceAll(applications());
    state.SetItemsProcessed(state.iterations() * kApps);
}

void BM_ReadAllThousandApps(benchmark::State& state) {
    Scratch scratch;
    auto db = DBHelper(scratch.path()).createDb();
    SQLiterAppsRepositoryService repo(db);
    db->transaction([&] {
        for (const App& app : applications()) repo.insert(app);
    });
    for (auto _ : state) benchmark::DoNotOptimize(repo.getAll());
    state.SetItemsProcessed(state.iterations() * kApps);
}

void BM_RawReadAllThousandApps(benchmark::State& state) {
    Scratch scratch;
    RawStore raw(scratch.path());
    raw.replaceAll(applications());
    for (auto _ : state) benchmark::DoNotOptimize(raw.readAll());
    state.SetItemsProcessed(state.iterations() * kApps);
}

void BM_StateRoundTrip(benchmark::State& state) {
    Scratch scratch;
    SQLiterAppsRepositoryService repo(DBHelper(scratch.path()).createDb());
    int i = 0;
    for (auto _ : state) {
        repo.insertState("hash", std::to_string(++i));
        benchmark::DoNotOptimize(repo.getState("hash"));
    }
}

void BM_SecurePutGet(benchmark::State& state) {
    Scratch scratch;
    tarvo::platform::linux_impl::FileSecureKeyValueStore store(scratch.path() / "secure");
    std::string token(800, 't');
    for (auto _ : state) {
        store.put("appsEncrypted", "tokenActual", token);
        benchmark::DoNotOptimize(store.get("appsEncrypted", "tokenActual", ""));
    }
}

void BM_SecureGet(benchmark::State& state) {
    Scratch scratch;
    tarvo::platform::linux_impl::FileSecureKeyValueStore store(scratch.path() / "secure");
    store.put("appsEncrypted", "tokenActual", std::string(800, 't'));
    for (auto _ : state) benchmark::DoNotOptimize(store.get("appsEncrypted", "tokenActual", ""));
}

BENCHMARK(BM_InsertThousandAppsInOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInsertThousandAppsInOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFirstListOfThousandApps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllThousandApps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAllThousandApps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SecurePutGet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SecureGet)->Unit(benchmark::kMicrosecond);

}  // namespace

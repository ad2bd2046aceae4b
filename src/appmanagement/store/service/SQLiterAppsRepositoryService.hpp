#pragma once

#include <memory>

#include "appmanagement/catalogue/core/boundary/exit/AppsRepositoryService.hpp"
#include "appmanagement/store/periphery/repository/data/DatabaseImpl.hpp"
#include "appmanagement/store/service/LastAppList.hpp"
#include "appmanagement/store/service/RecentRows.hpp"

namespace tarvo::appmanagement {

// The catalogue repository over the SQLite database. Every failure inside an operation is
// written as two lines, "SQLiterAppsRepositoryService: <operation>, Error DB" and the
// failure's message (info lines when a read found no row, error lines otherwise), and the
// operation answers its fallback.
class SQLiterAppsRepositoryService final : public AppsRepositoryService {
  public:
    explicit SQLiterAppsRepositoryService(std::shared_ptr<Database> database);

    bool deleteState(const std::string& id) override;
    std::string getState(const std::string& id) override;
    bool insertState(const std::string& id, const std::string& data) override;
    std::vector<App> getAll() override;
    bool addIdOpen(const App& app) override;
    bool updateConfigurationApplication(const App& app) override;
    std::vector<App> getAppsByStatus(const std::string& status) override;
    std::vector<App> getAppsByOrganization(const std::string& organizationId) override;
    bool update(const App& app) override;
    bool delete_(const std::string& id) override;
    App get(const std::string& id) override;
    bool insert(const App& app) override;
    bool insert(const std::string& id) override;
    bool emptyApplications() override;
    bool deleteApplicationById(const std::string& id) override;
    std::shared_ptr<const CachedAppList> getAppList(const std::string& owner) override;
    std::optional<std::string> getAppListHash(const std::string& owner) override;
    bool insertAppList(const std::string& owner, const CachedAppList& list) override;
    bool storeAppList(const std::string& owner, const CachedAppList& list,
                      const std::vector<App>& apps) override;
    bool markAppListLatest(const std::string& owner) override;
    std::optional<std::string> getLatestAppList() override;
    bool deleteUnlistedApplications() override;
    bool insertRecordMA(const RecordMA& record) override;
    bool updateRecordMA(const RecordMA& record) override;
    bool deleteRecordMA(const RecordMA& record) override;
    std::vector<RecordMA> selectRecordMA(const std::string& idApp, const std::string& userId,
                                         const std::string& type, std::int32_t limit) override;

    const std::shared_ptr<DatabaseImpl>& database() const { return database_; }

  private:
    std::shared_ptr<DatabaseImpl> database_;
    RecentRows recentRows_;  // what `get` read last
    LastAppList lastAppList_;  // what `getAppList` read last
};

}  // namespace tarvo::appmanagement

#pragma once

#include <memory>
#include <string_view>

#include "appmanagement/store/periphery/repository/data/ApplicationQueries.hpp"
#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"

namespace tarvo::appmanagement {

class Database;

// The application statements over one driver, with one live list per read.
class ApplicationQueriesImpl final : public ApplicationQueries {
  public:
    ApplicationQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver);

    void insertApplication(const std::string& id, const std::string& physicalId,
                           const std::string& name, std::optional<bool> embedded, SqlText logo,
                           const std::string& url, SqlText status, SqlText icon, SqlText iconMime,
                           SqlText category, SqlText hash, SqlText data) override;
    void upsertListedApplication(const std::string& id, const std::string& physicalId,
                                 const std::string& name, std::optional<bool> embedded,
                                 SqlText logo, const std::string& url, SqlText status,
                                 SqlText icon, SqlText iconMime, SqlText category, SqlText hash,
                                 SqlText data) override;
    void updateConfigurationApplication(
        SqlText topBar, SqlText tabBar, SqlText exposedFunctionalities, SqlText profileInformation,
        SqlText resourceAccess, SqlText applicationRelated, SqlText functionalAccess,
        SqlText status, SqlText hash, SqlText icon, SqlText iconMime, SqlText data,
        const std::string& physicalId, SqlText logo, const std::string& name,
        const std::string& url, SqlText category, SqlText hash_, const std::string& id) override;
    void emptyApplications() override;
    void deleteApplicationById(const std::string& id) override;
    void deleteUnlistedApplications() override;
    void deleteUnlistedApplications(
        SqlText owner, const std::function<bool(std::string_view)>& namedByOwner) override;
    void addIdOpenApplication(SqlText idOpen, SqlText status, const std::string& id) override;

    Database& database() const { return database_; }

  protected:
    QuerySource selectAllSource() const override;
    QuerySource selectSource(const std::string& id) const override;
    QuerySource selectByOrganizationSource(const std::string& physicalId) const override;
    QuerySource selectByStatusSource(const std::optional<std::string>& status) const override;

  private:
    void write(int key, std::string_view sql, int parameters, const SqlBinder& binder);
    // Tells the listeners of every read that the table may have changed.
    void notifyReads();
    void writeRow(int key, const std::string& sql, const std::string& id,
                  const std::string& physicalId, const std::string& name,
                  std::optional<bool> embedded, SqlText logo, const std::string& url,
                  SqlText status, SqlText icon, SqlText iconMime, SqlText category, SqlText hash,
                  SqlText data);

    Database& database_;
    std::shared_ptr<LiveQueryList> selectAll_ = std::make_shared<LiveQueryList>();
    std::shared_ptr<LiveQueryList> select_ = std::make_shared<LiveQueryList>();
    std::shared_ptr<LiveQueryList> selectByOrganization_ = std::make_shared<LiveQueryList>();
    std::shared_ptr<LiveQueryList> selectByStatus_ = std::make_shared<LiveQueryList>();
};

}  // namespace tarvo::appmanagement

#pragma once

#include <memory>

#include "appmanagement/store/periphery/repository/data/ApplicationQueries.hpp"
#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"

namespace tarvo::appmanagement {

class Database;

// The application statements over one driver, with one live list per read.
class ApplicationQueriesImpl final : public ApplicationQueries {
  public:
    ApplicationQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver);

    void insertApplication(const std::string& id, const std::string& physicalId,
                           const std::string& name, std::optional<bool> embedded,
                           const std::optional<std::string>& logo, const std::string& url,
                           const std::optional<std::string>& status,
                           const std::optional<std::string>& icon,
                           const std::optional<std::string>& iconMime,
                           const std::optional<std::string>& category,
                           const std::optional<std::string>& hash,
                           const std::optional<std::string>& data) override;
    void updateConfigurationApplication(
        const std::optional<std::string>& topBar, const std::optional<std::string>& tabBar,
        const std::optional<std::string>& exposedFunctionalities,
        const std::optional<std::string>& profileInformation,
        const std::optional<std::string>& resourceAccess,
        const std::optional<std::string>& applicationRelated,
        const std::optional<std::string>& functionalAccess,
        const std::optional<std::string>& status, const std::optional<std::string>& hash,
        const std::optional<std::string>& icon, const std::optional<std::string>& iconMime,
        const std::optional<std::string>& data, const std::string& physicalId,
        const std::optional<std::string>& logo, const std::string& name, const std::string& url,
        const std::optional<std::string>& category, const std::optional<std::string>& hash_,
        const std::string& id) override;
    void emptyApplications() override;
    void deleteApplicationById(const std::string& id) override;
    void addIdOpenApplication(const std::optional<std::string>& idOpen,
                              const std::optional<std::string>& status,
                              const std::string& id) override;

    Database& database() const { return database_; }

  protected:
    QuerySource selectAllSource() const override;
    QuerySource selectSource(const std::string& id) const override;
    QuerySource selectByOrganizationSource(const std::string& physicalId) const override;
    QuerySource selectByStatusSource(const std::optional<std::string>& status) const override;

  private:
    void write(int key, const char* sql, int parameters, const SqlBinder& binder);

    Database& database_;
    std::shared_ptr<LiveQueryList> selectAll_ = std::make_shared<LiveQueryList>();
    std::shared_ptr<LiveQueryList> select_ = std::make_shared<LiveQueryList>();
    std::shared_ptr<LiveQueryList> selectByOrganization_ = std::make_shared<LiveQueryList>();
    std::shared_ptr<LiveQueryList> selectByStatus_ = std::make_shared<LiveQueryList>();
};

}  // namespace tarvo::appmanagement

#pragma once

#include <memory>
#include <string_view>

#include "appmanagement/store/periphery/repository/data/ApplicationQueries.hpp"
#include "appmanagement/store/periphery/repository/data/LiveQueryList.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"

namespace tarvo::appmanagement {

class Database;

// The columns of an application row, by their index in the table's order.
enum ApplicationColumn : int {
    kIdColumn,
    kPhysicalIdColumn,
    kNameColumn,
    kLogoColumn,
    kUrlColumn,
    kStatusColumn,
    kEmbeddedColumn,
    kTopBarColumn,
    kTabBarColumn,
    kExposedFunctionalitiesColumn,
    kProfileInformationColumn,
    kResourceAccessColumn,
    kApplicationRelatedColumn,
    kFunctionalAccessColumn,
    kIdOpenColumn,
    kIconColumn,
    kIconMimeColumn,
    kCategoryColumn,
    kHashColumn,
    kDataColumn,
};

// The application statements over one driver, with one live list per read, and the library's
// own statements beside the host's: those that keep the table in step with the list caches,
// and reads that fill the library's rows from the cursor.
class ApplicationQueriesImpl final : public ApplicationQueries {
  public:
    ApplicationQueriesImpl(Database& database, std::shared_ptr<SqliteDriver> driver);

    // The reads with a filler that takes each row from the cursor itself, the columns in table
    // order, into a row made beforehand: for a row type that fills its fields in place
    // (SqlCursor::readString) rather than taking every column as a value of its own through
    // the mapper and being moved into the list.
    template <class T>
    std::shared_ptr<Query<T>> selectAllRows(typename Query<T>::Filler filler) const {
        return selectAllSource().template filledBy<T>(std::move(filler));
    }
    template <class T>
    std::shared_ptr<Query<T>> selectRows(const std::string& id,
                                         typename Query<T>::Filler filler) const {
        return selectSource(id).template filledBy<T>(std::move(filler));
    }
    template <class T>
    std::shared_ptr<Query<T>> selectByOrganizationRows(const std::string& physicalId,
                                                       typename Query<T>::Filler filler) const {
        return selectByOrganizationSource(physicalId).template filledBy<T>(std::move(filler));
    }
    template <class T>
    std::shared_ptr<Query<T>> selectByStatusRows(const std::optional<std::string>& status,
                                                 typename Query<T>::Filler filler) const {
        return selectByStatusSource(status).template filledBy<T>(std::move(filler));
    }

    void insertApplication(const std::string& id, const std::string& physicalId,
                           const std::string& name, std::optional<bool> embedded, SqlText logo,
                           const std::string& url, SqlText status, SqlText icon, SqlText iconMime,
                           SqlText category, SqlText hash, SqlText data) override;
    // Inserts the row as insertApplication does when no row has the id; otherwise sets only
    // physicalId, name, logo, url and category and keeps the rest of the row.
    void upsertListedApplication(const std::string& id, const std::string& physicalId,
                                 const std::string& name, std::optional<bool> embedded,
                                 SqlText logo, const std::string& url, SqlText status, SqlText icon,
                                 SqlText iconMime, SqlText category, SqlText hash, SqlText data);
    void updateConfigurationApplication(
        SqlText topBar, SqlText tabBar, SqlText exposedFunctionalities, SqlText profileInformation,
        SqlText resourceAccess, SqlText applicationRelated, SqlText functionalAccess,
        SqlText status, SqlText hash, SqlText icon, SqlText iconMime, SqlText data,
        const std::string& physicalId, SqlText logo, const std::string& name,
        const std::string& url, SqlText category, SqlText hash_, const std::string& id) override;
    void emptyApplications() override;
    void deleteApplicationById(const std::string& id) override;
    // Deletes the applications that no list of the list caches names (by the "id" of its
    // entries), their cached configuration with them.
    void deleteUnlistedApplications();
    // The same, the list of `owner` taken to name the ids `namedByOwner` answers true for
    // instead of being read from its stored text (whoever just stored the list holds its ids);
    // an absent owner has no list. One transaction, one notice to the reads' listeners.
    void deleteUnlistedApplications(SqlText owner,
                                    const std::function<bool(std::string_view)>& namedByOwner);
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
    std::shared_ptr<LiveQueryList> selectAll_;
    std::shared_ptr<LiveQueryList> select_;
    std::shared_ptr<LiveQueryList> selectByOrganization_;
    std::shared_ptr<LiveQueryList> selectByStatus_;
};

}  // namespace tarvo::appmanagement

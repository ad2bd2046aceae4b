#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appmanagement/store/periphery/repository/data/Application.hpp"
#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"
#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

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

// Receives the 20 columns of an application row in table order, each its own value to keep.
template <class T>
using ApplicationMapper = std::function<T(
    std::string id, std::string physicalId, std::string name, std::optional<std::string> logo,
    std::string url, std::optional<std::string> status, std::optional<bool> embedded,
    std::optional<std::string> topBar, std::optional<std::string> tabBar,
    std::optional<std::string> exposedFunctionalities,
    std::optional<std::string> profileInformation, std::optional<std::string> resourceAccess,
    std::optional<std::string> applicationRelated, std::optional<std::string> functionalAccess,
    std::optional<std::string> idOpen, std::optional<std::string> icon,
    std::optional<std::string> iconMime, std::optional<std::string> category,
    std::optional<std::string> hash, std::optional<std::string> data)>;

// The statements of table application. Reads return query objects that run their statement
// each time they are read; writes run at once and then tell the listeners of every read.
// Failures of SQLite propagate as Failure.
class ApplicationQueries : public Transacter {
  public:
    using Transacter::Transacter;

    template <class T>
    std::shared_ptr<Query<T>> selectAll(ApplicationMapper<T> mapper) const {
        return selectAllSource().template with<T>(rowReader(std::move(mapper)));
    }
    template <class T>
    std::shared_ptr<Query<T>> select(const std::string& id, ApplicationMapper<T> mapper) const {
        return selectSource(id).template with<T>(rowReader(std::move(mapper)));
    }
    template <class T>
    std::shared_ptr<Query<T>> selectByOrganization(const std::string& physicalId,
                                                   ApplicationMapper<T> mapper) const {
        return selectByOrganizationSource(physicalId)
            .template with<T>(rowReader(std::move(mapper)));
    }
    // An absent status selects the rows whose status is NULL.
    template <class T>
    std::shared_ptr<Query<T>> selectByStatus(const std::optional<std::string>& status,
                                             ApplicationMapper<T> mapper) const {
        return selectByStatusSource(status).template with<T>(rowReader(std::move(mapper)));
    }

    // The same reads with a filler that takes each row from the cursor itself, the columns in
    // table order, into a row made beforehand: for a row type that fills its fields in place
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

    std::shared_ptr<Query<Application>> selectAll() const { return selectAll(rowType()); }
    std::shared_ptr<Query<Application>> select(const std::string& id) const {
        return select(id, rowType());
    }
    std::shared_ptr<Query<Application>> selectByOrganization(const std::string& physicalId) const {
        return selectByOrganization(physicalId, rowType());
    }
    std::shared_ptr<Query<Application>> selectByStatus(
        const std::optional<std::string>& status) const {
        return selectByStatus(status, rowType());
    }

    // Replaces any row with the same id: columns not named here take their defaults.
    virtual void insertApplication(const std::string& id, const std::string& physicalId,
                                   const std::string& name, std::optional<bool> embedded,
                                   SqlText logo, const std::string& url, SqlText status,
                                   SqlText icon, SqlText iconMime, SqlText category, SqlText hash,
                                   SqlText data) = 0;
    // Inserts the row as insertApplication does when no row has the id; otherwise sets only
    // physicalId, name, logo, url and category and keeps the rest of the row.
    virtual void upsertListedApplication(const std::string& id, const std::string& physicalId,
                                         const std::string& name, std::optional<bool> embedded,
                                         SqlText logo, const std::string& url, SqlText status,
                                         SqlText icon, SqlText iconMime, SqlText category,
                                         SqlText hash, SqlText data) = 0;
    // Assigns the hash column twice, ?9 then ?18; the stored value is `hash_`.
    virtual void updateConfigurationApplication(
        SqlText topBar, SqlText tabBar, SqlText exposedFunctionalities, SqlText profileInformation,
        SqlText resourceAccess, SqlText applicationRelated, SqlText functionalAccess,
        SqlText status, SqlText hash, SqlText icon, SqlText iconMime, SqlText data,
        const std::string& physicalId, SqlText logo, const std::string& name,
        const std::string& url, SqlText category, SqlText hash_, const std::string& id) = 0;
    virtual void emptyApplications() = 0;
    virtual void deleteApplicationById(const std::string& id) = 0;
    // Deletes the applications that no list of the list caches names (by the "id" of its
    // entries), their cached configuration with them.
    virtual void deleteUnlistedApplications() = 0;
    // The same, the list of `owner` taken to name the ids `namedByOwner` answers true for
    // instead of being read from its stored text (whoever just stored the list holds its ids);
    // an absent owner has no list. One transaction, one notice to the reads' listeners.
    virtual void deleteUnlistedApplications(
        SqlText owner, const std::function<bool(std::string_view)>& namedByOwner) = 0;
    virtual void addIdOpenApplication(SqlText idOpen, SqlText status, const std::string& id) = 0;

  protected:
    virtual QuerySource selectAllSource() const = 0;
    virtual QuerySource selectSource(const std::string& id) const = 0;
    virtual QuerySource selectByOrganizationSource(const std::string& physicalId) const = 0;
    virtual QuerySource selectByStatusSource(const std::optional<std::string>& status) const = 0;

  private:
    static ApplicationMapper<Application> rowType() {
        return [](auto&&... columns) {
            return Application{std::forward<decltype(columns)>(columns)...};
        };
    }

    // id, physicalId, name and url must hold a value; embedded is true only for 1.
    template <class T>
    static typename Query<T>::Mapper rowReader(ApplicationMapper<T> mapper) {
        return [mapper = std::move(mapper)](SqlCursor& c) {
            auto stored = c.getLong(kEmbeddedColumn);
            std::optional<bool> embedded;
            if (stored) embedded = *stored == 1;
            return mapper(
                c.requireString(kIdColumn), c.requireString(kPhysicalIdColumn),
                c.requireString(kNameColumn), c.getString(kLogoColumn), c.requireString(kUrlColumn),
                c.getString(kStatusColumn), embedded, c.getString(kTopBarColumn),
                c.getString(kTabBarColumn), c.getString(kExposedFunctionalitiesColumn),
                c.getString(kProfileInformationColumn), c.getString(kResourceAccessColumn),
                c.getString(kApplicationRelatedColumn), c.getString(kFunctionalAccessColumn),
                c.getString(kIdOpenColumn), c.getString(kIconColumn), c.getString(kIconMimeColumn),
                c.getString(kCategoryColumn), c.getString(kHashColumn), c.getString(kDataColumn));
        };
    }
};

}  // namespace tarvo::appmanagement

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Application.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Query.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/SqlText.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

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
// each time they are read, in no fixed order; writes run at once and then tell the listeners
// of every read's query objects, after the statement (or the transaction around it) committed.
// A write whose id matches no row changes nothing and succeeds. A statement SQLite fails
// throws a Failure ("SQLiteException"); a NULL in id, physicalId, name or url fails the read
// that meets it ("NullValueException"). One group per Database, living as long as it.
class SDKT_EXPORT ApplicationQueries : public Transacter {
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
    // The rows whose physicalId equals `physicalId` exactly (case included).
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

    // The same reads into the row type.
    std::shared_ptr<Query<Application>> selectAll() const {
        return selectAllSource().with<Application>(&readRow);
    }
    std::shared_ptr<Query<Application>> select(const std::string& id) const {
        return selectSource(id).with<Application>(&readRow);
    }
    std::shared_ptr<Query<Application>> selectByOrganization(const std::string& physicalId) const {
        return selectByOrganizationSource(physicalId).with<Application>(&readRow);
    }
    std::shared_ptr<Query<Application>> selectByStatus(
        const std::optional<std::string>& status) const {
        return selectByStatusSource(status).with<Application>(&readRow);
    }

    // Replaces any row with the same id: the columns not named here (topBar, tabBar,
    // exposedFunctionalities, profileInformation, resourceAccess, applicationRelated,
    // functionalAccess, idOpen) take their default, the empty text; an absent value stores NULL.
    virtual void insertApplication(const std::string& id, const std::string& physicalId,
                                   const std::string& name, std::optional<bool> embedded,
                                   SqlText logo, const std::string& url, SqlText status,
                                   SqlText icon, SqlText iconMime, SqlText category, SqlText hash,
                                   SqlText data) = 0;
    // Assigns the hash column twice, ?9 then ?18; the stored value is `hash_`. Leaves embedded
    // and idOpen as they are.
    virtual void updateConfigurationApplication(
        SqlText topBar, SqlText tabBar, SqlText exposedFunctionalities, SqlText profileInformation,
        SqlText resourceAccess, SqlText applicationRelated, SqlText functionalAccess,
        SqlText status, SqlText hash, SqlText icon, SqlText iconMime, SqlText data,
        const std::string& physicalId, SqlText logo, const std::string& name,
        const std::string& url, SqlText category, SqlText hash_, const std::string& id) = 0;
    virtual void emptyApplications() = 0;
    virtual void deleteApplicationById(const std::string& id) = 0;
    virtual void addIdOpenApplication(SqlText idOpen, SqlText status, const std::string& id) = 0;

  protected:
    virtual QuerySource selectAllSource() const = 0;
    virtual QuerySource selectSource(const std::string& id) const = 0;
    virtual QuerySource selectByOrganizationSource(const std::string& physicalId) const = 0;
    virtual QuerySource selectByStatusSource(const std::optional<std::string>& status) const = 0;

  private:
    // The row under the cursor; embedded is true only for 1.
    static Application readRow(SqlCursor& cursor);

    template <class T>
    static typename Query<T>::Mapper rowReader(ApplicationMapper<T> mapper) {
        return [mapper = std::move(mapper)](SqlCursor& cursor) {
            Application r = readRow(cursor);
            return mapper(std::move(r.id), std::move(r.physicalId), std::move(r.name),
                          std::move(r.logo), std::move(r.url), std::move(r.status), r.embedded,
                          std::move(r.topBar), std::move(r.tabBar),
                          std::move(r.exposedFunctionalities), std::move(r.profileInformation),
                          std::move(r.resourceAccess), std::move(r.applicationRelated),
                          std::move(r.functionalAccess), std::move(r.idOpen), std::move(r.icon),
                          std::move(r.iconMime), std::move(r.category), std::move(r.hash),
                          std::move(r.data));
        };
    }
};

}  // namespace tarvo::appmanagement

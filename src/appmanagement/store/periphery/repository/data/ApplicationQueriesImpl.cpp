/*
 * Runs the SQL of table application over one SQLite driver. A read only builds a query source from
 * its live list, label, statement text and binder; the statement runs later, when the query is
 * read. Most writes go through one helper that executes the statement and then notifies the four
 * live lists. The cleanup of unlisted rows instead groups several statements in a transaction and
 * notifies once. Placeholder numbers tie each SQL text to its binder, so the two have to change
 * together.
 */
#include "appmanagement/store/periphery/repository/data/ApplicationQueriesImpl.hpp"

#include <unordered_set>
#include <vector>

#include "appmanagement/store/periphery/repository/data/SqlCursor.hpp"
#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

namespace {

// Reuse keys of the prepared statements; unique across the database's query groups.
enum ApplicationStatement : int {
    // The other keys count up from 100, so the last one is 110. A key stands for one fixed SQL
    // text.
    kSelectAll = 100,
    kSelectApplication,
    kSelectByOrganization,
    kInsertApplication,
    kUpdateConfigurationApplication,
    kEmptyApplications,
    kDeleteApplicationById,
    kAddIdOpenApplication,
    kUpsertListedApplication,
    kSelectIds,
    kSelectIdsListedBeside,
};

// The columns that an insert names; the others take their defaults.
const std::string kInsertRow =
    " INTO application (\n"
    "    id,\n"
    "    physicalId,\n"
    "    name,\n"
    "    embedded,\n"
    "    logo,\n"
    "    url,\n"
    "    status,\n"
    "    icon,\n"
    "    iconMime,\n"
    "    category,\n"
    "    hash,\n"
    "    data\n"
    ")\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";

// REPLACE removes the old row before inserting, so columns outside the insert's list, such as
// topBar or idOpen, lose their stored values. These strings are built from kInsertRow at start-up
// and must stay below it in this file.
const std::string kInsertSql = "INSERT OR REPLACE" + kInsertRow;

// A listed app already stored keeps what its row caches (launch configuration, hash, status,
// idOpen, embedded); only the listing fields follow the list.
const std::string kUpsertListedSql = "INSERT" + kInsertRow +
                                     "\nON CONFLICT(id) DO UPDATE SET\n"
                                     "physicalId = excluded.physicalId,\n"
                                     "name = excluded.name,\n"
                                     "logo = excluded.logo,\n"
                                     "url = excluded.url,\n"
                                     "category = excluded.category";

// The columns that an insert names, bound in their placeholders' order.
struct InsertedRow {
    // The string members are references, so a row is valid only while the arguments of the call
    // that built it are alive.
    const std::string& id;
    const std::string& physicalId;
    const std::string& name;
    std::optional<bool> embedded;
    SqlText logo;
    const std::string& url;
    SqlText status;
    SqlText icon;
    SqlText iconMime;
    SqlText category;
    SqlText hash;
    SqlText data;

    void bind(SqlPreparedStatement& s) const {
        s.bindString(1, id);
        s.bindString(2, physicalId);
        s.bindString(3, name);
        // Three states are stored: absent as NULL, false as 0 and true as 1. Reading a row maps
        // them back the same way.
        s.bindLong(4, embedded ? std::optional<std::int64_t>(*embedded ? 1 : 0) : std::nullopt);
        s.bindString(5, logo);
        s.bindString(6, url);
        s.bindString(7, status);
        s.bindString(8, icon);
        s.bindString(9, iconMime);
        s.bindString(10, category);
        s.bindString(11, hash);
        s.bindString(12, data);
    }
};

// The reads' labels, which also name their live lists.
const char* const kSelectAllLabel = "Application:selectAll";
const char* const kApplicationSelectLabel = "Application:select";
const char* const kSelectByOrganizationLabel = "Application:selectByOrganization";
const char* const kSelectByStatusLabel = "Application:selectByStatus";

// Shared by the single delete and the cleanup of unlisted rows, both under the key
// kDeleteApplicationById.
const char* const kDeleteByIdSql = "DELETE\nFROM application\nWHERE id = ?1";

// SQLite uses the rightmost assignment when SET names a column twice, so ?18 decides the hash.
// Placeholder ?9 still counts among the 19 parameters.
const char* const kUpdateConfigurationSql =
    "UPDATE application\n"
    "SET topBar= ?1,\n"
    "tabBar = ?2,\n"
    "exposedFunctionalities = ?3,\n"
    "profileInformation = ?4,\n"
    "resourceAccess = ?5,\n"
    "applicationRelated = ?6,\n"
    "functionalAccess= ?7,\n"
    "status= ?8,\n"
    "hash= ?9,\n"
    "icon= ?10,\n"
    "iconMime= ?11,\n"
    "data= ?12,\n"
    "physicalId= ?13,\n"
    "logo= ?14,\n"
    "name= ?15,\n"
    "url= ?16,\n"
    "category= ?17,\n"
    "hash= ?18\n"
    "WHERE id = ?19";

}  // namespace

// The base class takes the driver by move before the members are initialised, leaving the
// parameter empty. The live lists are therefore fetched through this->driver(), not through the
// parameter. The database is kept as a plain reference and must outlive this object.
ApplicationQueriesImpl::ApplicationQueriesImpl(Database& database,
                                               std::shared_ptr<SqliteDriver> driver)
    : ApplicationQueries(std::move(driver)),
      database_(database),
      selectAll_(this->driver().liveQueries(kSelectAllLabel)),
      select_(this->driver().liveQueries(kApplicationSelectLabel)),
      selectByOrganization_(this->driver().liveQueries(kSelectByOrganizationLabel)),
      selectByStatus_(this->driver().liveQueries(kSelectByStatusLabel)) {}

Application ApplicationQueries::readRow(SqlCursor& c) {
    auto stored = c.getLong(kEmbeddedColumn);
    std::optional<bool> embedded;
    // A stored NULL leaves the flag absent, 1 gives true, and 0 or any other number gives false.
    if (stored) embedded = *stored == 1;
    return Application{c.requireString(kIdColumn),
                       c.requireString(kPhysicalIdColumn),
                       c.requireString(kNameColumn),
                       c.getString(kLogoColumn),
                       c.requireString(kUrlColumn),
                       c.getString(kStatusColumn),
                       embedded,
                       c.getString(kTopBarColumn),
                       c.getString(kTabBarColumn),
                       c.getString(kExposedFunctionalitiesColumn),
                       c.getString(kProfileInformationColumn),
                       c.getString(kResourceAccessColumn),
                       c.getString(kApplicationRelatedColumn),
                       c.getString(kFunctionalAccessColumn),
                       c.getString(kIdOpenColumn),
                       c.getString(kIconColumn),
                       c.getString(kIconMimeColumn),
                       c.getString(kCategoryColumn),
                       c.getString(kHashColumn),
                       c.getString(kDataColumn)};
}

QuerySource ApplicationQueriesImpl::selectAllSource() const {
    return querySourceOf(selectAll_, kSelectAllLabel, sharedDriver(), kSelectAll,
                         "SELECT *\nFROM application", 0, {});
}

QuerySource ApplicationQueriesImpl::selectSource(const std::string& id) const {
    // The binder captures a copy of the id because it runs on each later read, when the caller's
    // string may be gone. The other filtered reads copy their argument for the same reason.
    return querySourceOf(select_, kApplicationSelectLabel, sharedDriver(), kSelectApplication,
                         "SELECT *\nFROM application\nWHERE id = ?1", 1,
                         [id](SqlPreparedStatement& s) { s.bindString(1, id); });
}

QuerySource ApplicationQueriesImpl::selectByOrganizationSource(
    const std::string& physicalId) const {
    return querySourceOf(selectByOrganization_, kSelectByOrganizationLabel, sharedDriver(),
                         kSelectByOrganization, "SELECT *\nFROM application\nWHERE physicalId = ?1",
                         1, [physicalId](SqlPreparedStatement& s) { s.bindString(1, physicalId); });
}

QuerySource ApplicationQueriesImpl::selectByStatusSource(
    const std::optional<std::string>& status) const {
    // "= NULL" matches nothing, so an absent status compares with IS; the text differs per
    // call, hence no reuse key.
    std::string sql =
        std::string("SELECT *\nFROM application\nWHERE status ") + (status ? "=" : "IS") + " ?1";
    // With a status the text ends in "status = ?1"; without one it ends in "status IS ?1" with
    // NULL bound. Both forms have one parameter, so the same binder serves them.
    return querySourceOf(selectByStatus_, kSelectByStatusLabel, sharedDriver(), std::nullopt,
                         std::move(sql), 1,
                         [status](SqlPreparedStatement& s) { s.bindString(1, status); });
}

void ApplicationQueriesImpl::write(int key, std::string_view sql, int parameters,
                                   const SqlBinder& binder) {
    // If the statement throws, the notice below is skipped and listeners are not told of a change
    // that failed. The parameter count must equal the highest placeholder number in the text, for
    // example 12 for an insert.
    driver().execute(key, sql, parameters, binder);
    notifyReads();
}

void ApplicationQueriesImpl::notifyReads() {
    // All four lists are told because one write can affect each read: a changed physicalId, for
    // instance, moves a row from one organization's result to another's. Listeners may thus be
    // told although their own rows are unchanged.
    driver().notifyQueries(
        {selectAll_.get(), select_.get(), selectByOrganization_.get(), selectByStatus_.get()});
}

void ApplicationQueriesImpl::insertApplication(const std::string& id, const std::string& physicalId,
                                               const std::string& name,
                                               std::optional<bool> embedded, SqlText logo,
                                               const std::string& url, SqlText status, SqlText icon,
                                               SqlText iconMime, SqlText category, SqlText hash,
                                               SqlText data) {
    writeRow(kInsertApplication, kInsertSql, id, physicalId, name, embedded, logo, url, status,
             icon, iconMime, category, hash, data);
}

void ApplicationQueriesImpl::upsertListedApplication(
    const std::string& id, const std::string& physicalId, const std::string& name,
    std::optional<bool> embedded, SqlText logo, const std::string& url, SqlText status,
    SqlText icon, SqlText iconMime, SqlText category, SqlText hash, SqlText data) {
    writeRow(kUpsertListedApplication, kUpsertListedSql, id, physicalId, name, embedded, logo,
             url, status, icon, iconMime, category, hash, data);
}

void ApplicationQueriesImpl::writeRow(int key, const std::string& sql, const std::string& id,
                                      const std::string& physicalId, const std::string& name,
                                      std::optional<bool> embedded, SqlText logo,
                                      const std::string& url, SqlText status, SqlText icon,
                                      SqlText iconMime, SqlText category, SqlText hash,
                                      SqlText data) {
    // The values are matched by position, and neighbours such as status, icon and iconMime share a
    // type, so a swapped pair would still compile. The order must follow the fields of
    // InsertedRow.
    const InsertedRow row{id,     physicalId, name,     embedded, logo, url,
                          status, icon,       iconMime, category, hash, data};
    // One reference captured: std::function holds it in place instead of allocating per row.
    write(key, sql, 12, [&row](SqlPreparedStatement& s) { row.bind(s); });
}

void ApplicationQueriesImpl::updateConfigurationApplication(
    SqlText topBar, SqlText tabBar, SqlText exposedFunctionalities, SqlText profileInformation,
    SqlText resourceAccess, SqlText applicationRelated, SqlText functionalAccess, SqlText status,
    SqlText hash, SqlText icon, SqlText iconMime, SqlText data, const std::string& physicalId,
    SqlText logo, const std::string& name, const std::string& url, SqlText category, SqlText hash_,
    const std::string& id) {
    // An id without a row updates nothing, yet the listeners are still notified. Every listed
    // column is overwritten, so callers pass the values they want kept as well as the new ones.
    write(kUpdateConfigurationApplication, kUpdateConfigurationSql, 19,
          [&](SqlPreparedStatement& s) {
              s.bindString(1, topBar);
              s.bindString(2, tabBar);
              s.bindString(3, exposedFunctionalities);
              s.bindString(4, profileInformation);
              s.bindString(5, resourceAccess);
              s.bindString(6, applicationRelated);
              s.bindString(7, functionalAccess);
              s.bindString(8, status);
              s.bindString(9, hash);
              s.bindString(10, icon);
              s.bindString(11, iconMime);
              s.bindString(12, data);
              s.bindString(13, physicalId);
              s.bindString(14, logo);
              s.bindString(15, name);
              s.bindString(16, url);
              s.bindString(17, category);
              s.bindString(18, hash_);
              s.bindString(19, id);
          });
}

void ApplicationQueriesImpl::emptyApplications() {
    // Only the application rows go; the stored lists in appListCache are left as they are.
    write(kEmptyApplications, "DELETE FROM application", 0, {});
}

void ApplicationQueriesImpl::deleteApplicationById(const std::string& id) {
    write(kDeleteApplicationById, kDeleteByIdSql, 1,
          [&](SqlPreparedStatement& s) { s.bindString(1, id); });
}

void ApplicationQueriesImpl::deleteUnlistedApplications() {
    // With no owner, and a predicate that names nothing, every stored id becomes a candidate and
    // every list that has an owner is read.
    deleteUnlistedApplications(std::nullopt, [](std::string_view) { return false; });
}

// Reading a list's ids out of its text costs SQLite about as much as storing the list's rows,
// so the owner's list, whose ids the caller holds, is not read: only a row it does not name
// can be unlisted, and the other lists are read only when there is such a row.
void ApplicationQueriesImpl::deleteUnlistedApplications(
    SqlText owner, const std::function<bool(std::string_view)>& namedByOwner) {
    // One transaction keeps the ids, the lists and the deletes consistent with each other. For
    // example, with rows a, b and c, an owner naming a and another list naming b, the candidates
    // are b and c, and only c is deleted.
    transaction([&] {
        std::vector<std::string> unnamed;
        driver().executeQuery(kSelectIds, "SELECT id\nFROM application", 0, {},
                              [&](SqlCursor& rows) {
                                  std::string id;
                                  while (rows.next()) {
                                      if (rows.readString(0, id) && !namedByOwner(id)) {
                                          // Candidates are collected first and deleted after this
                                          // cursor is finished, so the table is not changed while
                                          // it is being scanned.
                                          unnamed.push_back(id);
                                      }
                                  }
                              });
        if (!unnamed.empty()) {
            std::unordered_set<std::string> listedBeside;
            // IS NOT also works for an absent owner. With <> a NULL would match no list at all,
            // listedBeside would stay empty and every candidate would be deleted. List text that
            // is not valid JSON makes the statement fail before any delete is reached.
            driver().executeQuery(
                kSelectIdsListedBeside,
                "SELECT json_extract(entry.value, '$.id')\n"
                "FROM appListCache, json_each(appListCache.list) AS entry\n"
                "WHERE appListCache.owner IS NOT ?1",
                1, [&](SqlPreparedStatement& s) { s.bindString(1, owner); },
                [&](SqlCursor& rows) {
                    // A NULL (an entry without an id) names nothing.
                    std::string id;
                    while (rows.next()) {
                        if (rows.readString(0, id)) listedBeside.insert(id);
                    }
                });
            for (const std::string& id : unnamed) {
                if (listedBeside.contains(id)) continue;
                // Executed directly instead of through write, which would notify the listeners
                // once per deleted row.
                driver().execute(kDeleteApplicationById, kDeleteByIdSql, 1,
                                 [&](SqlPreparedStatement& s) { s.bindString(1, id); });
            }
        }
        // Reached even when nothing was deleted, so a caller that has changed rows earlier can't
        // infer from the notice that rows were removed here.
        notifyReads();
    });
}

void ApplicationQueriesImpl::addIdOpenApplication(SqlText idOpen, SqlText status,
                                                  const std::string& id) {
    // Both columns are set on each call, so a caller that wants to keep the current status has to
    // pass it again. An id without a row changes nothing but still causes a notice.
    write(kAddIdOpenApplication, "UPDATE application\nSET\nidOpen= ?1,\nstatus= ?2\nWHERE id = ?3",
          3, [&](SqlPreparedStatement& s) {
              s.bindString(1, idOpen);
              s.bindString(2, status);
              s.bindString(3, id);
          });
}

}  // namespace tarvo::appmanagement

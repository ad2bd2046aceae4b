#pragma once

#include <memory>
#include <string>

#include "appmanagement/store/periphery/repository/data/Query.hpp"
#include "appmanagement/store/periphery/repository/data/QuerySource.hpp"
#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

// One owner's stored application list: the backend's hash of it and the list's JSON text as
// the list topics answer it.
struct StoredAppList {
    std::string owner;
    std::string hash;
    std::string list;
};

// The statements of table appListCache, the catalogue's list caches. It lies beside the
// tables of the file's schema, out of reach of the state topics. Failures of SQLite propagate
// as Failure.
class AppListQueries : public Transacter {
  public:
    using Transacter::Transacter;

    static constexpr const char* kTable = "appListCache";
    // Creates the table when the file has none; the open runs it every time.
    static const char* createStatement();
    // The index on `latest`, created when missing. Without it, finding the latest list reads
    // every row up to its `latest`, which lies after the row's whole list text: every stored
    // list's overflow pages, per store, mark or read of the latest.
    static const char* createLatestIndexStatement();

    std::shared_ptr<Query<StoredAppList>> select(const std::string& owner) const {
        return selectSource(owner).with<StoredAppList>(map);
    }
    // The owner's hash alone: the fresh requests compare with it and need no list text.
    std::shared_ptr<Query<std::string>> selectHash(const std::string& owner) const {
        return selectHashSource(owner).with<std::string>(
            [](SqlCursor& c) { return c.requireString(0); });
    }
    // The list stored or marked latest last.
    std::shared_ptr<Query<StoredAppList>> selectLatest() const {
        return selectLatestSource().with<StoredAppList>(map);
    }

    // Adds or replaces the owner's list and makes it the latest.
    virtual void insertAppList(const std::string& owner, const std::string& hash,
                               const std::string& list) = 0;
    // Makes the owner's stored list the latest; nothing when it is already, or not stored.
    virtual void markLatest(const std::string& owner) = 0;

  protected:
    virtual QuerySource selectSource(const std::string& owner) const = 0;
    virtual QuerySource selectHashSource(const std::string& owner) const = 0;
    virtual QuerySource selectLatestSource() const = 0;

  private:
    static StoredAppList map(SqlCursor& c) {
        return StoredAppList{c.requireString(0), c.requireString(1), c.requireString(2)};
    }
};

}  // namespace tarvo::appmanagement

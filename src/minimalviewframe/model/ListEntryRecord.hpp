#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/record/Identity.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The field table shared by the records that differ only in their names: a favourite or recent
// entry to add, as the page gives it and as the bridge sends it to the catalogue. Plain
// objects: equal only to themselves.
template <class R>
struct ListEntryRecord : record::Identity<R> {
    std::string userId;
    std::string idApp;
    std::string data;
    std::string id;

    ListEntryRecord() = default;
    ListEntryRecord(std::string userId, std::string idApp, std::string data, std::string id)
        : userId(std::move(userId)),
          idApp(std::move(idApp)),
          data(std::move(data)),
          id(std::move(id)) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using E = ListEntryRecord;
        return record::fields(serialName, record::required("userId", &E::userId),
                              record::required("idApp", &E::idApp),
                              record::required("data", &E::data), record::required("id", &E::id));
    }
};

// The same for an entry to remove, named by its id.
template <class R>
struct ListEntryKeyRecord : record::Identity<R> {
    std::string userId;
    std::string idApp;
    std::string id;

    ListEntryKeyRecord() = default;
    ListEntryKeyRecord(std::string userId, std::string idApp, std::string id)
        : userId(std::move(userId)), idApp(std::move(idApp)), id(std::move(id)) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using E = ListEntryKeyRecord;
        return record::fields(serialName, record::required("userId", &E::userId),
                              record::required("idApp", &E::idApp), record::required("id", &E::id));
    }
};

// The same for a listing: whose entries, and how many at most (0 when not given; always
// written).
template <class R>
struct ListQueryRecord : record::Identity<R> {
    std::string userId;
    std::string idApp;
    std::int32_t limit = 0;

    ListQueryRecord() = default;
    ListQueryRecord(std::string userId, std::string idApp, std::int32_t limit)
        : userId(std::move(userId)), idApp(std::move(idApp)), limit(limit) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using Q = ListQueryRecord;
        return record::fields(serialName, record::required("userId", &Q::userId),
                              record::required("idApp", &Q::idApp),
                              record::optional("limit", &Q::limit));
    }
};

}  // namespace tarvo::minimalviewframe

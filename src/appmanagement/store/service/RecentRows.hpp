#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"

namespace tarvo::appmanagement {

// The application rows read last, by the id asked for, each as good as the database's write
// count it was read under. A point read costs SQLite's step and the write-ahead log's read
// locks, and an open asks for the same row when it is called and when the backend answers;
// rows read under the current count are what a read would find again. A write through any
// driver of this process moves the count and so retires every row kept.
class RecentRows {
  public:
    // A copy of the row kept for `id`, if it was read under `writes`.
    std::optional<App> find(const std::string& id, std::uint64_t writes) const;
    // Keeps `row`, read for `id` after the count was `writes`. A row read under an older count
    // than the ones kept is already out of date and is not kept.
    void keep(const std::string& id, const App& row, std::uint64_t writes);

  private:
    static constexpr std::size_t kRows = 8;

    mutable std::mutex mutex_;
    std::uint64_t writes_ = 0;
    std::vector<std::pair<std::string, App>> rows_;  // the oldest first
};

}  // namespace tarvo::appmanagement

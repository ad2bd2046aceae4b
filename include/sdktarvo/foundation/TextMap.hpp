#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdktarvo/Export.hpp"

namespace tarvo::foundation {

// A map from text to text that keeps its entries in insertion order. Setting a key that is
// present replaces its value in place. Two maps are equal when they hold the same keys with
// equal values, whatever their order.
class SDKT_EXPORT TextMap {
  public:
    using Entry = std::pair<std::string, std::string>;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) set(key, value);
    }

    void set(std::string_view key, std::string_view value);
    // The value of a key, or nothing.
    const std::string* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    bool operator==(const TextMap& other) const;

  private:
    std::vector<Entry> entries_;
};

}  // namespace tarvo::foundation

#include "foundation/record/TextMap.hpp"

namespace tarvo::foundation::record {

void TextMap::set(std::string_view key, std::string_view value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second.assign(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::string(value));
}

const std::string* TextMap::find(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

bool operator==(const TextMap& a, const TextMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
        const std::string* other = b.find(key);
        if (other == nullptr || *other != value) return false;
    }
    return true;
}

}  // namespace tarvo::foundation::record

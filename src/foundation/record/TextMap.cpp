/*
 * Stores text pairs in insertion order, found by linear scan; overwriting a key keeps its place.
 */
#include "foundation/record/TextMap.hpp"

namespace tarvo::foundation {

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

bool TextMap::operator==(const TextMap& other) const {
    // With equal sizes and keys kept unique by set(), one-way lookup is enough; order is ignored,
    // so a=1, b=2 equals b=2, a=1.
    if (size() != other.size()) return false;
    for (const auto& [key, value] : entries_) {
        const std::string* theirs = other.find(key);
        if (theirs == nullptr || *theirs != value) return false;
    }
    return true;
}

}  // namespace tarvo::foundation

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarvo::appmanagement {

// The text form and hash shared by the row types: a head such as "Record.Impl [", one line
// "  name: value" per property (null for an absent value) and "]"; the hash folds the
// properties in order.
class RowFormat {
  public:
    explicit RowFormat(const char* head) : text_(head) {}

    template <class T>
    RowFormat& add(const char* name, const T& value) {
        text_ += "\n  ";
        text_ += name;
        text_ += ": ";
        text_ += show(value);
        hash_ = hash_ * 31 + hashOf(value);
        return *this;
    }

    std::string text() const { return text_ + "\n]"; }
    std::size_t hash() const { return hash_; }

  private:
    static std::string show(const std::string& v) { return v; }
    static std::string show(std::int64_t v) { return std::to_string(v); }
    static std::string show(bool v) { return v ? "true" : "false"; }
    template <class T>
    static std::string show(const std::optional<T>& v) {
        return v ? show(*v) : std::string("null");
    }

    template <class T>
    static std::size_t hashOf(const T& v) {
        return std::hash<T>()(v);
    }
    template <class T>
    static std::size_t hashOf(const std::optional<T>& v) {
        return v ? hashOf(*v) : 0;
    }

    std::string text_;
    std::size_t hash_ = 1;
};

}  // namespace tarvo::appmanagement

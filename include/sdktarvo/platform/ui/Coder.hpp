#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tarvo::platform::ui {

// A keyed archive being read: what a screen is constructed from. Screens here are built in
// code, so the coder they get is the empty one; a host storyboard hands its scenes the same.
class Coder {
  public:
    // A fresh coder over an empty, finished archive; every call makes a new one.
    static std::shared_ptr<Coder> empty() { return std::shared_ptr<Coder>(new Coder({})); }

    bool containsValue(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<std::string> decodeString(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool finished() const { return true; }

  private:
    explicit Coder(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    std::map<std::string, std::string> values_;
};

}  // namespace tarvo::platform::ui

#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UrlOpener.hpp"

namespace tarvo::platform::headless {

// Opens nothing: it records each address it is asked to open and answers as a system would
// on which only the given schemes have an app.
class HeadlessUrlOpener final : public UrlOpener {
  public:
    explicit HeadlessUrlOpener(std::set<std::string> schemes = {"http", "https"})
        : schemes_(std::move(schemes)) {}

    bool canOpen(std::string_view url) override { return schemes_.count(scheme(url)) != 0; }

    OpenOutcome open(std::string_view url) override {
        if (!canOpen(url)) return {false, "no app opens " + std::string(url)};
        opened_.emplace_back(url);
        return {true, {}};
    }

    void allowScheme(std::string scheme) { schemes_.insert(std::move(scheme)); }
    const std::vector<std::string>& opened() const { return opened_; }

    // The scheme in lower case, or empty when the address has none.
    static std::string scheme(std::string_view url) {
        auto colon = url.find(':');
        if (colon == std::string_view::npos || colon == 0) return {};
        std::string out;
        for (char c : url.substr(0, colon)) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
            if (!ok) return {};
            out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        }
        return out;
    }

  private:
    std::set<std::string> schemes_;
    std::vector<std::string> opened_;
};

}  // namespace tarvo::platform::headless

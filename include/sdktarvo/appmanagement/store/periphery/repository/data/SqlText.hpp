#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::appmanagement {

// A text argument of a statement, or NULL, as a view of the caller's text: passing one copies
// nothing. It is only good for the length of the call it is passed to; never keep one.
class SqlText {
  public:
    SqlText(std::nullopt_t) {}
    SqlText(const char* text) : text_(text), null_(false) {}
    SqlText(std::string_view text) : text_(text), null_(false) {}
    SqlText(const std::string& text) : text_(text), null_(false) {}
    SqlText(const std::optional<std::string>& text)
        : text_(text ? std::string_view(*text) : std::string_view()), null_(!text) {}

    bool isNull() const { return null_; }
    std::string_view view() const { return text_; }

  private:
    std::string_view text_;
    bool null_ = true;
};

}  // namespace tarvo::appmanagement

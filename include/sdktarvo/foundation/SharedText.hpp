#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tarvo::foundation {

// A text shared read-only by all who hold it: a large text handed on again and again (a kept
// list, answered request after request) is passed by reference count, not copied. It is held as
// an optional text so that a holder whose text may be absent (an answer's result) can lend it
// out as one. A default-constructed SharedText holds no text.
class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string text)
        : text_(std::make_shared<const std::optional<std::string>>(std::move(text))) {}

    explicit operator bool() const { return text_ != nullptr; }
    // The text: only for a SharedText that holds one.
    const std::string& operator*() const { return **text_; }
    const std::string* operator->() const { return &**text_; }
    // The text as an engaged optional text: only for a SharedText that holds one.
    const std::optional<std::string>& optional() const { return *text_; }
    // Whether both hold the very same text, not merely equal bytes.
    bool sameAs(const SharedText& other) const { return text_ == other.text_; }

  private:
    friend class MadeText;  // marks texts the library wrote, inside their allocation
    std::shared_ptr<const std::optional<std::string>> text_;
};

}  // namespace tarvo::foundation

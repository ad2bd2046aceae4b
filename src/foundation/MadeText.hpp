#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/SharedText.hpp"

namespace tarvo::foundation {

namespace detail {
// Its type is the mark: only texts made by MadeText are freed by it.
struct MadeTextDeleter {
    void operator()(const std::optional<std::string>* text) const { delete text; }
};
}  // namespace detail

// Shared texts the library wrote itself (its own constants, JSON made of its own values). The
// mark lives in the text's allocation, so SharedText keeps its layout and every copy keeps the
// mark, while a text that any other code shares has none.
class MadeText {
  public:
    static SharedText make(std::string text) {
        SharedText shared;
        shared.text_ = std::shared_ptr<const std::optional<std::string>>(
            new const std::optional<std::string>(std::move(text)), detail::MadeTextDeleter{});
        return shared;
    }
    static bool isMade(const SharedText& text) {
        return text.text_ && std::get_deleter<detail::MadeTextDeleter>(text.text_) != nullptr;
    }
};

}  // namespace tarvo::foundation

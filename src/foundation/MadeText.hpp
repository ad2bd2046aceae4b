#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/SharedText.hpp"

namespace tarvo::foundation {

namespace detail {
// Its type is the mark: only texts made by MadeText are freed by it.
struct MadeTextDeleter {
    void operator()(const std::optional<std::string>* text) const { delete text; }
};
// JSON the library wrote of its records, and the members of it that it made itself.
struct MadeMembersDeleter {
    std::span<const std::string_view> members;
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
    // JSON the library wrote of records it keeps, whose members named in `members` (keys of the
    // outermost object or of the outermost array's objects) hold only values it made (text::
    // json(text, made)). `members` must outlive every copy: a static table.
    static SharedText withMadeMembers(std::string text, std::span<const std::string_view> members) {
        SharedText shared;
        shared.text_ = std::shared_ptr<const std::optional<std::string>>(
            new const std::optional<std::string>(std::move(text)),
            detail::MadeMembersDeleter{members});
        return shared;
    }
    // The members the library made in such a text; none for any other.
    static std::span<const std::string_view> madeMembers(const SharedText& text) {
        if (!text.text_) return {};
        const auto* deleter = std::get_deleter<detail::MadeMembersDeleter>(text.text_);
        return deleter ? deleter->members : std::span<const std::string_view>();
    }
};

}  // namespace tarvo::foundation

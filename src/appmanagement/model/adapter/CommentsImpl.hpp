/*
 * Describes a comment as four texts and a number, each tied to its JSON key by a compile-time
 * table. BasicConfigurationImpl keeps these records in a vector and attaches a serializer to the
 * whole list, not to the single entry.
 */
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// One user comment on a micro-app's store page.
struct CommentsImpl : record::Value<CommentsImpl> {
    std::string avatar;
    std::string userId;
    std::string name;
    std::string comment;
    // Stays 0 when the key is absent, so 0 does not prove that a rating was given.
    std::int32_t qualification = 0;

    static constexpr auto fields() {
        using record::optional;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.CommentsImpl",
                              optional("avatar", &CommentsImpl::avatar),
                              optional("userId", &CommentsImpl::userId),
                              optional("name", &CommentsImpl::name),
                              optional("comment", &CommentsImpl::comment),
                              optional("qualification", &CommentsImpl::qualification));
    }
};

}  // namespace tarvo::appmanagement

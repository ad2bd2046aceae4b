#pragma once

#include <string_view>

#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The entries of a "getUserInfo" answer by name, for a micro-app's boot information. A plain
// object: equal only to itself.
struct ResponseUserInfo : record::Identity<ResponseUserInfo> {
    record::TextMap data;

    // Reads a "getUserInfo" answer: one JSON object whose values are all read as texts (a
    // bare number or boolean as its characters; null, an object or an array fail). Strict.
    static ResponseUserInfo fromUserInfo(std::string_view answer);

    static constexpr auto fields() {
        return record::fields("com.orvalis.microapps.appmanagement.adapter.ResponseUserInfo",
                              record::optional("data", &ResponseUserInfo::data));
    }
};

}  // namespace tarvo::appmanagement

#pragma once

#include <cstdint>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// One favourite (type "1") or recent (type "2") entry of a user in a micro-app. `type` is
// kept by the store but never travels in JSON; `limit` is only meaningful in listing requests.
// `date` is stamped by the library's clock when it stores an entry, whatever a page sent.
struct RecordMAImpl : record::Value<RecordMAImpl> {
    std::string idApp;
    std::string userId;
    std::string id;
    std::string data;
    std::string type;
    std::int64_t date = 0;  // milliseconds since 1970
    std::int32_t limit = 0;

    RecordMAImpl() = default;
    explicit RecordMAImpl(std::string idApp) : idApp(std::move(idApp)) {}

    static constexpr auto fields() {
        using record::optional;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.RecordMAImpl",
                              record::required("idApp", &RecordMAImpl::idApp),
                              optional("userId", &RecordMAImpl::userId),
                              optional("id", &RecordMAImpl::id),
                              optional("data", &RecordMAImpl::data),
                              record::stored("type", &RecordMAImpl::type),
                              optional("date", &RecordMAImpl::date).stampedByLibrary(),
                              optional("limit", &RecordMAImpl::limit));
    }
};

}  // namespace tarvo::appmanagement

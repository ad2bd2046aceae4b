/*
 * Builds a record's text and hash from one field list, so both cover the same six columns.
 */
#include "appmanagement/store/periphery/repository/data/Record.hpp"

#include "appmanagement/store/periphery/repository/data/RowFormat.hpp"

namespace tarvo::appmanagement {

namespace {

RowFormat format(const Record& r) {
    RowFormat f("Record.Impl [");
    // The order matters to the hash, which starts at 1 and becomes hash * 31 + field hash at each
    // add.
    f.add("idApp", r.idApp)
        .add("userId", r.userId)
        .add("id", r.id)
        .add("data", r.data)
        .add("type", r.type)
        .add("date", r.date);
    return f;
}

}  // namespace

std::string Record::text() const {
    return format(*this).text();
}
std::size_t Record::hashCode() const {
    return format(*this).hash();
}

}  // namespace tarvo::appmanagement

/*
 * Keeps two lists of RecordMA in one store, favourites and recents, told apart by the record's
 * type. The public methods just pick the type and the texts; addRecord, removeRecord and
 * selectRecords do the work. Adding and removing check the record first and hand it to the store
 * while the stream is mapped, so a refused record does not reach it; a selection reads the store
 * at once.
 */
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

// This value and the next are written by addRecord and asked for by selectRecords; changing one
// would hide the records already stored under it.
constexpr const char* kFavorite = "1";
constexpr const char* kRecent = "2";
constexpr std::int32_t kDefaultLimit = 5;

// "init <operation>:: <the record>": the record came from a page.
void printInit(const char* operation, const RecordMA& record) {
    if (!platform::printsLines(platform::LogLevel::info)) return;
    platform::printLine("init {}:: {}", platform::shown(operation),
                        foundation::record::textForm(record));
}

}  // namespace

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::addFavorites(RecordMA record) {
    return addRecord(std::move(record), kFavorite, "addFavorites",
                     "Ocurrió un error al guardar en Favoritos.");
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::removeFavorites(RecordMA record) {
    return removeRecord(std::move(record), kFavorite, "removeFavorites",
                        "Ocurrió un error al borrar en Favoritos.");
}

foundation::rx::Single<std::vector<RecordMA>> ApplicationsUserHistory::getFavorites(
    const std::string& idApp, const std::string& userId, std::int32_t limit) {
    return selectRecords("getFavorites", idApp, userId, limit, kFavorite);
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::addRecent(RecordMA record) {
    return addRecord(std::move(record), kRecent, "addRecent",
                     "Ocurrió un error al guardar en Recientes.");
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::removeRecent(RecordMA record) {
    // The null operation makes removeRecord skip its "init" line.
    return removeRecord(std::move(record), kRecent, nullptr,
                        "Ocurrió un error al borrar en Recientes.");
}

foundation::rx::Single<std::vector<RecordMA>> ApplicationsUserHistory::getRecent(
    const std::string& idApp, const std::string& userId, std::int32_t limit) {
    return selectRecords("getRecent", idApp, userId, limit, kRecent);
}

// Returns "" for a valid record and the refusal text otherwise, never null: callers test the first
// character. Both are literals, so the pointer stays valid inside the stream. A record complete
// but for its data is refused when adding and accepted when removing.
const char* ApplicationsUserHistory::validateRecord(const RecordMA& record, bool adding) {
    const bool missing = adding
                             ? (record.id.empty() || record.idApp.empty() ||
                                record.userId.empty() || record.data.empty())
                             : (record.idApp.empty() || record.userId.empty() || record.id.empty());
    return missing ? "No se cuenta con los parametros requeridos para la operación." : "";
}

// The record is checked when the operation is called and stored while its stream is mapped.
foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::addRecord(
    RecordMA record, const char* type, const char* operation, const char* failureMessage) {
    // Printed before type and date are set, so the line shows the record as the page sent it.
    printInit(operation, record);
    // Type and date replace whatever the page sent, and have to be set before the lambda below
    // copies the record.
    record.type = type;
    record.date = appTransformationService_->getDate();
    return Single<const char*>::just(validateRecord(record, true))
        .map([this, record, failureMessage](const char* message) {
            if (*message != '\0') return setResponseBoolean(false, message);
            const bool stored = appsRepositoryService_->insertRecordMA(record);
            return setResponseBoolean(stored, stored ? "" : failureMessage);
        });
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::removeRecord(
    RecordMA record, const char* type, const char* operation, const char* failureMessage) {
    if (operation != nullptr) printInit(operation, record);
    // The type is set here so that the store is told which list the record belongs to.
    record.type = type;
    return Single<const char*>::just(validateRecord(record, false))
        .map([this, record, failureMessage](const char* message) {
            if (*message != '\0') return setResponseBoolean(false, message);
            const bool removed = appsRepositoryService_->deleteRecordMA(record);
            return setResponseBoolean(removed, removed ? "" : failureMessage);
        });
}

foundation::rx::Single<std::vector<RecordMA>> ApplicationsUserHistory::selectRecords(
    const char* operation, const std::string& idApp, const std::string& userId, std::int32_t limit,
    const char* type) {
    platform::printLine("init {}:: idApp:{} , userId:{} , limit:{}", platform::shown(operation),
                        platform::token(idApp), userId, limit);
    // Zero stands for the default: 0 becomes 5, 3 stays 3. A negative limit is passed on
    // unchanged.
    const std::int32_t bound = limit == 0 ? kDefaultLimit : limit;
    return Single<std::vector<RecordMA>>::just(
        appsRepositoryService_->selectRecordMA(idApp, userId, type, bound));
}

}  // namespace tarvo::appmanagement

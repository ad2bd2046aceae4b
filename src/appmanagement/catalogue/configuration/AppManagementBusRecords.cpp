/*
 * Adds, removes and lists favourite and recent applications. The six public handlers only pick a
 * topic name and a facade operation; recordCommand runs the ones that change something and
 * recordList the ones that read. Both helpers parse the request into a record first, call the
 * operation through a member pointer, and build the answer from its result.
 */
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "bus/core/domain/MadeAnswer.hpp"
#include "foundation/record/Field.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

AppManagementBus::Single AppManagementBus::addFavorites(const Request& request) {
    return recordCommand(request, "ADD_FAVORITES", &AppManagement::addFavorites);
}

AppManagementBus::Single AppManagementBus::removeFavorites(const Request& request) {
    return recordCommand(request, "REMOVE_FAVORITES", &AppManagement::removeFavorites);
}

AppManagementBus::Single AppManagementBus::getFavorites(const Request& request) {
    return recordList(request, "GET_FAVORITES", &AppManagement::getFavorites);
}

AppManagementBus::Single AppManagementBus::addRecent(const Request& request) {
    return recordCommand(request, "ADD_RECENT", &AppManagement::addRecent);
}

AppManagementBus::Single AppManagementBus::removeRecent(const Request& request) {
    return recordCommand(request, "REMOVE_RECENT", &AppManagement::removeRecent);
}

AppManagementBus::Single AppManagementBus::getRecent(const Request& request) {
    return recordList(request, "GET_RECENT", &AppManagement::getRecent);
}

namespace {

// The request's record, read before anything is printed; absent parameters fail.
RecordMA readRecord(const JsonDeserializerService& json, const bus::RequestMessage& request) {
    // Checked first because dereferencing empty parameters on the next line would be undefined.
    if (!request.parameters()) throw foundation::Failure();
    return json.jsonToRecordMAr(*request.parameters());
}

}  // namespace

// Shared path of the add and remove topics. The member pointer fixes the signature, so a new
// command fits here only if its facade method takes a record and yields a ResponseBoolean.
AppManagementBus::Single AppManagementBus::recordCommand(
    const Request& request, const std::string& topicName,
    foundation::rx::Single<ResponseBoolean> (AppManagement::*operation)(const RecordMA&)) {
    const CatalogueTopic topic(topicName, CatalogueTopic::AnswerId::TopicAndId);
    return topic.serve<ResponseBoolean>(
        request,
        [&] {
            // Parsing comes before printRequest, so a request that cannot be read throws without
            // that line being printed.
            const RecordMA record = readRecord(jsonDeserializerService_, request);
            topic.printRequest(request);
            return (facade().*operation)(record);
        },
        [this, topic, id = topic.answerId(request)](const ResponseBoolean& result) {
            topic.printResult();
            // The line shows the actual status, true or false, while commandAnswer below is given
            // the JSON for true as its text and the result itself.
            CatalogueTopic::printAnswer(
                platform::shown(jsonDeserializerService_.booleanToJson(result.status)));
            return CatalogueTopic::commandAnswer(id, result,
                                                 jsonDeserializerService_.booleanToJson(true));
        });
}

// Shared path of the two list topics. Unlike a command, the operation gets three separate values
// instead of the whole record.
AppManagementBus::Single AppManagementBus::recordList(
    const Request& request, const std::string& topicName,
    foundation::rx::Single<std::vector<RecordMA>> (AppManagement::*operation)(const std::string&,
                                                                              const std::string&,
                                                                              std::int32_t)) {
    const CatalogueTopic topic(topicName, CatalogueTopic::AnswerId::TopicAndId);
    return topic.serve<std::vector<RecordMA>>(
        request,
        [&] {
            const RecordMA record = readRecord(jsonDeserializerService_, request);
            topic.printRequest(request);
            // The app id comes before the user id. Both are strings, so swapping them would still
            // compile and would query with the wrong keys.
            return (facade().*operation)(record.idApp, record.userId, record.limit);
        },
        [this, topic, id = topic.answerId(request)](const std::vector<RecordMA>& records) {
            topic.printResult();
            // This one text is both printed and returned, with the same stamped keys beside it
            // each time. Those keys are static, so they outlive the lambda's call.
            const std::string json = jsonDeserializerService_.recordListToJson(records);
            // The records come from the store, where the library stamped their dates.
            static constexpr auto kStamped = foundation::record::madeKeys<RecordMA>();
            CatalogueTopic::printAnswer(platform::json(json, kStamped));
            // The answer carries which members the library made, for the lines that relay it.
            return bus::MadeAnswer::withMadeMembers(id, json, kStamped);
        });
}

}  // namespace tarvo::appmanagement

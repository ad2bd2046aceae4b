/*
 * Stores and reads per-id state, plain or encrypted. The four public handlers differ only in topic
 * name and a secure flag, which makes stateWrite or stateRead choose the matching facade call. A
 * write answers with a success or refusal, a read with the id and its data as JSON.
 */
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// The state topics print neither their parameters nor their answers: the values may be
// secrets (the session token travels through the secure pair).

AppManagementBus::Single AppManagementBus::setState(const Request& request) {
    return stateWrite(request, "SET_STATE", false);
}

AppManagementBus::Single AppManagementBus::getState(const Request& request) {
    return stateRead(request, "GET_STATE", false);
}

AppManagementBus::Single AppManagementBus::setStateEncrypted(const Request& request) {
    return stateWrite(request, "SET_STATE_ENCRYPTED", true);
}

AppManagementBus::Single AppManagementBus::getStateEncrypted(const Request& request) {
    return stateRead(request, "GET_STATE_ENCRYPTED", true);
}

// The answer's id depends on the outcome, so the answer lambda copies the request instead of
// computing the id up front. A refused plain write still gets topic and id, since the secure flag
// is false; only secure with a false status gets the bare id.
AppManagementBus::Single AppManagementBus::stateWrite(const Request& request,
                                                      const std::string& topicName, bool secure) {
    const CatalogueTopic topic(topicName, CatalogueTopic::AnswerId::TopicAndId);
    return topic.serve<ResponseBoolean>(
        request,
        [&] {
            // Read before the arrival line, so a write that cannot be parsed prints neither line
            // below. stateRead does it the other way round.
            const RequestBus r = CatalogueTopic::readRequestBus(request);
            topic.printArrival();
            platform::printLine("ya imprimi parametros");
            return secure ? facade().setStateEncrypted(r.idState, r.state)
                          : facade().setState(r.idState, r.state);
        },
        [this, topic, secure, request](const ResponseBoolean& result) {
            topic.printResult();
            // A refused secure write is labelled with the request's id alone.
            std::string id = result.status || !secure ? topic.topicAndId(request) : request.id();
            return CatalogueTopic::commandAnswer(std::move(id), result,
                                                 jsonDeserializerService_.booleanToJson(true));
        });
}

AppManagementBus::Single AppManagementBus::stateRead(const Request& request,
                                                     const std::string& topicName, bool secure) {
    const CatalogueTopic topic(topicName, CatalogueTopic::AnswerId::TopicAndId);
    // The facade returns only the data, so the id asked for is kept here for the answer step to
    // pair with it.
    auto idState = std::make_shared<std::string>();
    return topic.serve<std::string>(
        request,
        [&] {
            topic.printArrival();
            platform::printLine("ya imprimi parametros");
            *idState = CatalogueTopic::readRequestBus(request).idState;
            return secure ? facade().getStateEncrypted(*idState) : facade().getState(*idState);
        },
        [topic, idState, id = topic.answerId(request)](const std::string& data) {
            topic.printResult();
            // The caller receives a State record written as text, not the bare data, so it can
            // tell which id the value belongs to.
            return bus::ResponseMessage(id, foundation::record::write(State(*idState, data)));
        },
        {.answer = CatalogueTopic::TopicWords("algo fallo en {}  dentro del Single")});
}

}  // namespace tarvo::appmanagement

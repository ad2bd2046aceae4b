/*
 * Builds answer ids, prints a handler's progress lines, reads its parameters and turns a command's
 * result into a response. A handler prints and reads the request before its facade call and prints
 * the result after it; serve, in the header, turns a throw from either step into an error answer.
 * publishAndComplete stands apart: it forwards a request to the bus and uses no topic object.
 */
#include "appmanagement/catalogue/configuration/CatalogueTopic.hpp"

#include "bus/core/domain/MadeAnswer.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

CatalogueTopic::CatalogueTopic(std::string name, AnswerId form)
    : name_(std::move(name)), form_(form) {}

std::string CatalogueTopic::answerId(const bus::RequestMessage& request) const {
    // For name "T" and request id "7", Id gives "7" and TopicAndId gives "T7".
    return form_ == AnswerId::Id ? request.id() : topicAndId(request);
}

std::string CatalogueTopic::topicAndId(const bus::RequestMessage& request) const {
    return name_ + request.id();
}

void CatalogueTopic::printArrival() const {
    platform::printLine("llegando a {} dentro de subscribe", platform::shown(name_));
}

void CatalogueTopic::printRequest(const bus::RequestMessage& request) const {
    printArrival();
    platform::printLine("{}", platform::jsonOrNull(request.parameters()));
    platform::printLine("ya imprimi parametros");
}

RequestBus CatalogueTopic::readRequestBus(const bus::RequestMessage& request) {
    // Checked before the dereference below; under serve the throw becomes an error answer.
    if (!request.parameters()) throw foundation::Failure();
    return foundation::record::read<RequestBus>(*request.parameters(),
                                                foundation::record::Mode::Lenient);
}

void CatalogueTopic::printResult() const {
    platform::printLine("tengo una respuesta {} dentro del Single: ", platform::shown(name_));
    platform::printLine("{} dentro del Single: serializo respuesta ", platform::shown(name_));
}

bus::ResponseMessage CatalogueTopic::commandAnswer(std::string id, const ResponseBoolean& result,
                                                   const std::string& yesAnswer) {
    // A true status drops the result's message, and a false one leaves yesAnswer unused and the
    // answer without a body.
    if (result.status) return bus::MadeAnswer::make(std::move(id), yesAnswer);
    return bus::ResponseMessage(std::move(id), std::nullopt, result.failure());
}

void CatalogueTopic::publishAndComplete(const std::string& topic,
                                        const bus::RequestMessage& request, bool withoutResponse) {
    // Copies the request because the callback may run after this method returns. The generic
    // parameter lets one lambda serve as both the value and the failure callback.
    auto complete = [request](const auto&) { request.complete(); };
    if (withoutResponse) {
        bus::Bus::bus().publishAsyncWithoutResponse(topic, request).subscribe(complete, complete);
    } else {
        bus::Bus::bus().publishAsync(topic, request).subscribe(complete, complete);
    }
}

}  // namespace tarvo::appmanagement

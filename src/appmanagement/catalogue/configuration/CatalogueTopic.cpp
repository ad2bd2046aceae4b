#include "appmanagement/catalogue/configuration/CatalogueTopic.hpp"

#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "platform/Secret.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

CatalogueTopic::CatalogueTopic(std::string name, AnswerId form)
    : name_(std::move(name)), form_(form) {}

std::string CatalogueTopic::answerId(const bus::RequestMessage& request) const {
    return form_ == AnswerId::Id ? request.id() : topicAndId(request);
}

std::string CatalogueTopic::topicAndId(const bus::RequestMessage& request) const {
    return name_ + request.id();
}

void CatalogueTopic::printArrival() const {
    platform::printText("llegando a " + name_ + " dentro de subscribe");
}

void CatalogueTopic::printRequest(const bus::RequestMessage& request) const {
    printArrival();
    platform::printText(request.parameters().value_or("null"));
    platform::printText("ya imprimi parametros");
}

RequestBus CatalogueTopic::readRequestBus(const bus::RequestMessage& request) {
    if (!request.parameters()) throw foundation::Failure();
    return foundation::record::read<RequestBus>(*request.parameters(),
                                                foundation::record::Mode::Lenient);
}

void CatalogueTopic::printResult() const {
    platform::printText("tengo una respuesta " + name_ + " dentro del Single: ");
    platform::printText(name_ + " dentro del Single: serializo respuesta ");
}

bus::ResponseMessage CatalogueTopic::commandAnswer(std::string id, const ResponseBoolean& result,
                                                   const std::string& yesAnswer) {
    if (result.status) return bus::ResponseMessage(std::move(id), yesAnswer);
    return bus::ResponseMessage(std::move(id), std::nullopt, foundation::Failure(result.message));
}

void CatalogueTopic::publishAndComplete(const std::string& topic,
                                        const bus::RequestMessage& request, bool withoutResponse) {
    auto complete = [request](const auto&) { request.complete(); };
    if (withoutResponse) {
        bus::Bus::bus().publishAsyncWithoutResponse(topic, request).subscribe(complete, complete);
    } else {
        bus::Bus::bus().publishAsync(topic, request).subscribe(complete, complete);
    }
}

std::string CatalogueTopic::maskedTokenSession(std::string json) {
    static constexpr std::string_view kKey = "\"tokenSession\"";
    std::size_t at = 0;
    while ((at = json.find(kKey, at)) != std::string::npos) {
        std::size_t i = at + kKey.size();
        while (i < json.size() && (json[i] == ' ' || json[i] == ':')) ++i;
        at = i;
        if (i >= json.size() || json[i] != '"') continue;
        std::size_t end = i + 1;
        while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
        if (end >= json.size()) break;
        const std::string shown =
            platform::masked(std::string_view(json).substr(i + 1, end - i - 1));
        json.replace(i + 1, end - i - 1, shown);
        at = i + 1 + shown.size() + 1;
    }
    return json;
}

std::string CatalogueTopic::defaultRequestLine() const {
    return "algo fallo en " + name_ + " dentro del subscribe";
}

std::string CatalogueTopic::defaultAnswerLine() const {
    return "algo fallo en " + name_ + " dentro del Single";
}

}  // namespace tarvo::appmanagement

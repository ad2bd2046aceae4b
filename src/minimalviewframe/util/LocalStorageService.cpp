/*
 * Turns one bus request into a single-value stream that yields a stored text. The key is wrapped
 * in a small JSON object, the request is published on the state topic, and the answer's result is
 * read as a record whose data field is emitted. An error answer, an unreadable result and a failed
 * publish all end as the stream's error, and the request is finished on each of these paths.
 */
#include "minimalviewframe/util/LocalStorageService.hpp"

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/core/domain/RequestFinisher.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/model/StateResponseLocal.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using foundation::Failure;

constexpr const char* kTopic = "GET_STATE_ENCRYPTED";

// Built with the writer rather than by joining strings, so a quote or backslash in the key is
// escaped and cannot break the object.
std::string stateParameters(const std::string& key) {
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("idState");
    writer.string(key);
    writer.endObject();
    return out;
}

}  // namespace

foundation::rx::Single<std::string> LocalStorageService::getState(const std::string& key) const {
    using Stored = foundation::rx::Single<std::string>;
    // The key is captured by reference, which relies on this body running before getState returns.
    return Stored::create([&key](Stored::Emitter emitter) {
        const auto request = bus::MadeRequest::make("3333", std::string(), stateParameters(key));
        // The observers finish the request without holding it: a request that nobody answers
        // goes with whoever could still answer it.
        const bus::RequestFinisher finisher(request);
        bus::Bus::bus().publishAsync(kTopic, request).subscribe(
            [emitter, finisher](const bus::ResponseMessage& answer) {
                try {
                    // The stored texts are secrets and identity data: hidden, as the host's
                    // id and reason are.
                    platform::printLine("respuesta {}:ResponseMessage(id={}, result={}, error={})",
                                        platform::shown(kTopic), answer.id(), answer.result(),
                                        answer.error());
                    // Thrown only to reach the catch below, so error answers and unreadable
                    // results share one way out.
                    if (!answer.isSuccess()) throw *answer.error();
                    emitter.onSuccess(foundation::record::read<StateResponseLocal>(
                                          answer.result().value_or(""))
                                          .data);
                } catch (...) {
                    emitter.onError(Failure::fromCurrentException());
                }
                // Placed after the try block so that it runs on success and on failure alike.
                finisher.finish();
            },
            [emitter, finisher](const Failure& failure) {
                emitter.onError(failure);
                finisher.finish();
            });
    });
}

}  // namespace tarvo::minimalviewframe

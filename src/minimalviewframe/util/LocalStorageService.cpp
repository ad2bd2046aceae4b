#include "minimalviewframe/util/LocalStorageService.hpp"

#include "bus/core/domain/RequestFinisher.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/model/StateResponseLocal.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"

namespace tarvo::minimalviewframe {

namespace {

using foundation::Failure;
using Privacy = viewframe::BridgeLogPrivacy;

constexpr const char* kTopic = "GET_STATE_ENCRYPTED";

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
    return Stored::create([&key](Stored::Emitter emitter) {
        const bus::RequestMessage request("3333", std::string(), stateParameters(key));
        // The observers finish the request without holding it: a request that nobody answers
        // goes with whoever could still answer it.
        const bus::RequestFinisher finisher(request);
        bus::Bus::bus().publishAsync(kTopic, request).subscribe(
            [emitter, finisher](const bus::ResponseMessage& answer) {
                try {
                    {
                        // The stored texts are secrets and identity data.
                        const Privacy::PrivateTraffic scope(Privacy::isPrivateTopic(kTopic));
                        const bus::ResponseMessage shown(
                            answer.id(),
                            answer.result() ? std::optional(Privacy::shown(*answer.result()))
                                            : std::nullopt,
                            answer.error());
                        platform::printText(std::string("respuesta ") + kTopic + ":" +
                                            Privacy::masked(shown.toString()));
                    }
                    if (!answer.isSuccess()) throw *answer.error();
                    emitter.onSuccess(foundation::record::read<StateResponseLocal>(
                                          answer.result().value_or(""))
                                          .data);
                } catch (...) {
                    emitter.onError(Failure::fromCurrentException());
                }
                finisher.finish();
            },
            [emitter, finisher](const Failure& failure) {
                emitter.onError(failure);
                finisher.finish();
            });
    });
}

}  // namespace tarvo::minimalviewframe

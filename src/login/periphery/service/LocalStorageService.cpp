/*
 * Writes and reads small state texts by publishing requests on the bus and turning each answer
 * into the outcome of a Single. Both methods create the request, a pending stream and a finisher,
 * then subscribe to the publish. The callbacks settle the stream first and finish the request
 * afterwards, on success and on failure alike. Reading also lets a bad answer that arrives during
 * the call be thrown from the call itself.
 */
#include "login/periphery/service/LocalStorageService.hpp"

#include <memory>
#include <optional>

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/core/domain/RequestFinisher.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/record/Record.hpp"
#include "login/model/StateLocal.hpp"
#include "login/model/StateResponseLocal.hpp"

namespace tarvo::login {

namespace {

using foundation::Failure;
namespace record = foundation::record;

// Prefers the store's own failure over the generic one when there is no result. Otherwise the
// result is parsed as a StateResponseLocal and only its data is kept.
std::string storedText(const bus::ResponseMessage& answer) {
    if (!answer.result()) {
        if (answer.error()) throw *answer.error();
        throw Failure("IllegalStateException", "GET_STATE_ENCRYPTED answered without a result");
    }
    return record::read<StateResponseLocal>(*answer.result(), record::Mode::Strict).data;
}

}  // namespace

foundation::rx::Single<bool> LocalStorageService::setState(const std::string& idState,
                                                           const std::string& state) {
    auto request = bus::MadeRequest::make("2222", "", record::write(StateLocal(idState, state)));
    auto [single, emitter] = foundation::rx::Single<bool>::pending();
    const bus::RequestFinisher finisher(request);
    bus::Bus::bus()
        .publishAsync("SET_STATE_ENCRYPTED", request)
        .subscribe(
            [emitter, finisher](const bus::ResponseMessage& answer) {
                // A refused write still settles as a success of the stream, with the value false.
                emitter.onSuccess(answer.isSuccess());
                finisher.finish();
            },
            [emitter, finisher](const Failure& failure) {
                emitter.onError(failure);
                finisher.finish();
            });
    return single;
}

foundation::rx::Single<std::string> LocalStorageService::getState(const std::string& idState) {
    // The id goes through jsonString because quotes or backslashes in it would otherwise break the
    // hand-built object.
    auto request = bus::MadeRequest::make("3333", "",
                                R"({"idState":)" + foundation::json::jsonString(idState) + "}");
    auto [single, emitter] = foundation::rx::Single<std::string>::pending();
    // A failure met while the store answers during the publish is the call's own; a later one
    // can only fail the stream.
    auto during = std::make_shared<bool>(true);
    // Shared with the callback, which may run after this method has returned and its locals are
    // gone.
    auto raised = std::make_shared<std::optional<Failure>>();
    const bus::RequestFinisher finisher(request);
    bus::Bus::bus()
        .publishAsync("GET_STATE_ENCRYPTED", request)
        .subscribe(
            [emitter, finisher, during, raised](const bus::ResponseMessage& answer) {
                try {
                    emitter.onSuccess(storedText(answer));
                } catch (...) {
                    // Still inside the call, so the failure is kept for the caller; throwing here
                    // would also skip finish() below.
                    if (*during) {
                        raised->emplace(Failure::fromCurrentException());
                    } else {
                        emitter.onError(Failure::fromCurrentException());
                    }
                }
                finisher.finish();
            },
            [emitter, finisher](const Failure& failure) {
                emitter.onError(failure);
                finisher.finish();
            });
    *during = false;
    // Reached only once the request is finished; the pending stream is dropped unsettled.
    if (*raised) throw **raised;
    return single;
}

}  // namespace tarvo::login

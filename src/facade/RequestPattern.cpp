/*
 * Supplies the parts of the request pattern that are not templates: request ids, the failure for a
 * refused publish, and the success-testing form. That form only fills in handlers and leaves
 * publishing and catching to `ask`.
 */
#include "facade/RequestPattern.hpp"

#include <cstdint>
#include <random>

#include "bus/core/domain/UnservedTopic.hpp"
#include "facade/StartUp.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

std::string getUUID() {
    // Seeded once per thread from the system's entropy; every 64-bit value is equally likely.
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        // Two 32-bit draws fill the halves of the seed; the cast comes first so the shift keeps
        // the high bits. Draws of 1 and 2 would give 4294967298.
        return (static_cast<std::uint64_t>(device()) << 32) | device();
    }()};
    // The upper half of the range turns negative: a draw of 2^64 - 1 gives "-1".
    return std::to_string(static_cast<std::int64_t>(engine()));
}

Failure refusedPublish(const BusCall& call) {
    Failure refusal = Failure::fromCurrentException();
    if (call.hostServed || !bus::isUnservedTopic(refusal) ||
        StartUp::process().startedOnThisThread()) {
        return refusal;
    }
    return Failure("IllegalStateException", kNotStartedOnThisThread, refusal);
}

Single<Text> successTesting(const std::string& name, const BusCall& call, bool errorLine) {
    return successTesting(
        [name](const ResponseMessage&) {
            platform::printLine("ZuriRuvuvuziVuvazuza:::{}", platform::shown(name));
        },
        call, errorLine);
}

Single<Text> successTesting(AnswerLine answerLine, const BusCall& call, bool errorLine) {
    AnswerHandlers<Text> handlers;
    handlers.next = [answerLine = std::move(answerLine)](const ResponseMessage& answer,
                                                         const Reply<Text>& reply) {
        // Runs before the outcome is set, so if it throws, `ask` fails the stream with that
        // exception.
        answerLine(answer);
        if (answer.isSuccess()) {
            reply.value(answer.result());
        } else {
            platform::printError("Internal Error:{}", *answer.error());
            reply.fail(*answer.error());
        }
        reply.complete();
    };
    handlers.errorLine = errorLine;
    return ask(call, std::move(handlers));
}

}  // namespace tarvo::facade

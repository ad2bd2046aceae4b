/*
 * Publishes requests on the bus and hands the answers on as streams of plain values. A failure,
 * thrown or delivered, is printed and replaced with an empty value, so that a waiting caller can
 * still go on; the emitters here are given no error. applicationBootInformation chains two of the
 * other methods: the profile first, then the resources, joined in one bundle. Values can be
 * emitted before the stream is returned, so the code counts on the emitter keeping them for a
 * later subscriber.
 */
#include "appmanagement/catalogue/periphery/service/BusService.hpp"

#include <memory>
#include <utility>

#include "appmanagement/model/adapter/ResponseUserInfo.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "bus/service/Bus.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace rx = foundation::rx;
using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::record::TextMap;

namespace {

// The three lines of a failure caught in `operation`: where, the cause with its type, the
// message ("null" for either when absent).
void printCaught(const std::string& operation, const Failure& failure,
                 platform::LogLevel level = platform::LogLevel::error) {
    platform::printLine(level, "{}:::: Error ", platform::shown(operation));
    platform::printLine(level, "{}", failure.cause());
    platform::printLine(level, "{}", platform::messageOf(failure));
}

void printCaughtNow(const std::string& operation) {
    // Has to be called inside a catch block, as it reads the exception being handled.
    printCaught(operation, Failure::fromCurrentException());
}

// An answer's result; an answer without one is a failure (its own error when it has one).
const std::string& resultOf(const ResponseMessage& answer) {
    // Throwing lets the callers treat an answer without a result and other failures in one catch
    // block. The returned reference points into the answer, so it has to be used while the answer
    // lives.
    if (!answer.result()) throw answer.error().value_or(Failure());
    return *answer.result();
}

void printStreamFailure(const Failure& failure) {
    platform::printError("Error:{}", platform::messageOf(failure));
}

}  // namespace

rx::Observable<std::string> BusService::sendAppsUpdate() {
    platform::printLine("Avisando que hay apps nuevas sendAppsUpdate");
    rx::Emitter<std::string> emitter;
    auto request = bus::MadeRequest::make("appsUpdate", "", "{  \"appsUpdate\":true }");
    try {
        bus::Bus::bus()
            .publishAsyncWithoutResponse("appsUpdate", request)
            .subscribe(
                [emitter, request](const ResponseMessage& r) {
                    try {
                        emitter.onNext(resultOf(r));
                        request.complete();
                    } catch (...) {
                        printCaughtNow("appsUpdate");
                        emitter.onNext("");
                    }
                },
                [emitter, request](const Failure& failure) {
                    printStreamFailure(failure);
                    emitter.onNext("");
                    request.complete();
                });
    } catch (...) {
        // The host may leave "appsUpdate" unserved: then the notice has nobody to reach, which
        // is no fault.
        const Failure failure = Failure::fromCurrentException();
        printCaught("appsUpdate", failure,
                    bus::isUnservedTopic(failure, "appsUpdate") ? platform::LogLevel::info
                                                                : platform::LogLevel::error);
        // Publishing threw, so the callbacks may not run: the caller gets its value from here.
        emitter.onNext("");
    }
    return rx::Observable<std::string>::fromEmitter(emitter);
}

rx::Observable<std::string> BusService::getToken() {
    rx::Emitter<std::string> emitter;
    auto request = bus::MadeRequest::make("getToken", "", "");
    try {
        // The token may come after this call returns; the callbacks never throw.
        bus::Bus::bus()
            .publishAsync("getToken", request)
            .subscribe(
                [emitter, request](const ResponseMessage& r) {
                    try {
                        emitter.onNext(resultOf(r));
                    } catch (...) {
                        printCaughtNow("getToken");
                        // An empty token does not stop openApplication, which then asks for the
                        // configuration with "".
                        emitter.onNext("");
                    }
                    // Stands after the try so that the request is completed whether or not the
                    // answer had a result.
                    request.complete();
                },
                [emitter, request](const Failure& failure) {
                    printStreamFailure(failure);
                    emitter.onNext("");
                    request.complete();
                });
    } catch (...) {
        printCaughtNow("getToken");
        emitter.onNext("");
    }
    return rx::Observable<std::string>::fromEmitter(emitter);
}

rx::Observable<BootInformation> BusService::applicationBootInformation(
    const std::vector<std::string>& profileFields, const std::vector<Resources>& resources) {
    rx::Emitter<BootInformation> emitter;
    // Shared with the callbacks because the profile can arrive after this call has returned.
    // `this` is captured too, so the service has to outlive that answer.
    auto bootInformation = std::make_shared<BootInformation>();
    auto gathered = std::make_shared<bool>(false);
    try {
        getProfileInformation(profileFields)
            .subscribe(
                [this, emitter, bootInformation, gathered, resources](const TextMap& profile) {
                    if (*gathered) return;  // one bundle per call, whatever answers more
                    *gathered = true;
                    try {
                        // Set before the resources are asked for, so that if getDataResources
                        // throws, the bundle emitted below still holds the profile.
                        bootInformation->profileInformation = profile;
                        getDataResources(resources).subscribe(
                            [emitter, bootInformation](const TextMap& data) {
                                bootInformation->infoResource = data;
                                emitter.onNext(*bootInformation);
                            });
                    } catch (...) {
                        printCaughtNow("applicationBootInformation");
                        emitter.onNext(*bootInformation);
                    }
                });
    } catch (...) {
        printCaughtNow("applicationBootInformation");
        emitter.onNext(*bootInformation);
    }
    return rx::Observable<BootInformation>::fromEmitter(emitter);
}

rx::Observable<TextMap> BusService::getProfileInformation(
    const std::vector<std::string>& profileFields) {
    rx::Emitter<TextMap> emitter;
    auto request = bus::MadeRequest::make("id-getUserInfo", "", "");
    try {
        bus::Bus::bus()
            .publishAsync("getUserInfo", request)
            .subscribe(
                [emitter, request, profileFields](const ResponseMessage& r) {
                    // Declared outside the try so that an answer that cannot be read still leads
                    // to an emission, with an empty map.
                    TextMap profile;
                    try {
                        // The answer is read as the object it is: only texts count.
                        const auto info = ResponseUserInfo::fromUserInfo(resultOf(r));
                        for (const auto& field : profileFields) {
                            // Fields missing from the answer are left out rather than set empty:
                            // asked for "name" and "email" with just "name" answered, the profile
                            // holds one entry.
                            if (const std::string* value = info.data.find(field)) {
                                profile.set(field, *value);
                            }
                        }
                    } catch (...) {
                        printCaughtNow("getProfileInformation");
                    }
                    // Completed before emitting, because the emission can run the resource
                    // gathering of applicationBootInformation, which publishes requests of its
                    // own.
                    request.complete();
                    emitter.onNext(profile);
                },
                [emitter, request](const Failure& failure) {
                    request.complete();
                    printStreamFailure(failure);
                    // Without the user's values the resources are still gathered and delivered.
                    emitter.onNext(TextMap());
                });
    } catch (...) {
        printCaughtNow("getProfileInformation");
        emitter.onNext(TextMap());
    }
    return rx::Observable<TextMap>::fromEmitter(emitter);
}

rx::Observable<TextMap> BusService::getDataResources(const std::vector<Resources>& resources) {
    // This method does not wait: answers that arrive while the requests are being published count,
    // then the requests are completed and the map is emitted. A resource that has not answered by
    // then has no entry.
    rx::Emitter<TextMap> emitter;
    auto data = std::make_shared<TextMap>();
    std::vector<RequestMessage> sent;
    int number = 0;
    for (const auto& resource : resources) {
        // Skipped resources use up no number: with A and C required and B not, A gets
        // "id-getDataResources0" and C "id-getDataResources1".
        if (!resource.requiredLoad) continue;
        auto request =
            bus::MadeRequest::make("id-getDataResources" + std::to_string(number++), "", "");
        // Kept before publishing, so that a request whose publish throws is completed at the end
        // as well.
        sent.push_back(request);
        // A try for each resource: a topic that cannot be published is printed and the remaining
        // ones are still asked.
        try {
            bus::Bus::bus()
                .publishAsync(resource.resource, request)
                .subscribe(
                    [data, request, name = resource.resource](const ResponseMessage& r) {
                        // Answers that come after the requests were completed never arrive here.
                        try {
                            data->set(name, resultOf(r));
                        } catch (...) {
                            printCaughtNow("getDataResources");
                        }
                        request.complete();
                    },
                    [request](const Failure& failure) {
                        printStreamFailure(failure);
                        request.complete();
                    });
        } catch (...) {
            printCaughtNow("getDataResources");
        }
    }
    // Runs also for requests that their callback has completed already, so complete() has to bear
    // a second call. Completing before the emission closes the map to later answers.
    for (const auto& request : sent) request.complete();
    emitter.onNext(*data);
    return rx::Observable<TextMap>::fromEmitter(emitter);
}

}  // namespace tarvo::appmanagement

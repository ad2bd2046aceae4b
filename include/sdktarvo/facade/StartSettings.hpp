#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/foundation/Failure.hpp"
#include "sdktarvo/platform/Clock.hpp"
#include "sdktarvo/platform/HttpClient.hpp"
#include "sdktarvo/platform/Log.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"
#include "sdktarvo/platform/SecureKeyValueStore.hpp"

namespace tarvo::facade {

// Where the library's lines go from the start on: handed to platform::setLogSink before the
// start-up banner, so the host's logger sees that too.
struct LogSettings {
    // Receives (level, text); may be called from any thread and must not throw. Empty: the
    // lines go to standard error.
    platform::LogSink sink;
    platform::LogThreshold threshold = platform::LogThreshold::info;
};

// What a host hands to SDKTarvoApi::initSDK besides the database opener.
struct StartSettings {
    // Backend addresses, the gateway key, the organization, the login web app's origin and
    // where data lives.
    platform::SdkConfig config;
    // The host's main queue: backend answers and the features' tasks run on it. Required.
    std::shared_ptr<platform::MainQueue> mainQueue;
    // Absent: the log stays as the host set it (standard error unless changed).
    std::optional<LogSettings> log;
    // Keeps the encrypted states (the session token). Absent: a FileSecureKeyValueStore in
    // config.dataDirectory / "secure".
    std::shared_ptr<platform::SecureKeyValueStore> secureStore;
    // Dates records and judges token expiry. Absent: the system clock.
    std::shared_ptr<const platform::Clock> clock;
    // Makes the HTTP client that every backend client, payment gateway and screen of the
    // library shares; the start-up calls it once. Absent: one CurlHttpClient on the main queue
    // with config.http.
    std::function<std::shared_ptr<platform::HttpClient>()> newHttpClient;
    // The icon of the launch configuration minimal screens start from, a PNG as bare base64
    // text. Empty: the library's own.
    std::string launchIcon64;
};

// How a start-up ended: ok, or the failure that tells the host why not. A start-up whose steps
// failed answers "Ocurrio un error al inicializar Librerias" (each step's own reason is also a
// log line); a failure that stopped the steps early is answered as it is. Either failure's
// cause() is the first step's failure, the root of the others: the data directory that could
// not be made, the settings without a main queue.
struct InitResult {
    std::optional<foundation::Failure> failure;

    bool ok() const { return !failure.has_value(); }
    // For the host's own message: the failure's message, then ": " and its cause's when it has
    // one; empty when the start-up went well.
    std::string reason() const {
        if (!failure) return {};
        std::string text = failure->messageOrNull();
        if (const auto cause = failure->cause()) text += ": " + cause->messageOrNull();
        return text;
    }
};

}  // namespace tarvo::facade

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>

#include "sdktarvo/platform/Clock.hpp"
#include "sdktarvo/platform/HttpClient.hpp"
#include "sdktarvo/platform/NsQueueDispatcher.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::login {

// What the login periphery takes from the platform, handed over once at start-up.
struct LoginEnvironment {
    // The identity gateway (`identity`), the metadata and PIN gateway (`metadataAndPin`) and
    // the gateway key.
    platform::SdkConfig config;
    // The login module's dispatcher: posts every task to the main queue and is read on the main
    // thread only, so a backend call started elsewhere fails before anything is sent.
    std::shared_ptr<const platform::MainThreadDispatcher> applicationDispatcher;
    // The process's HTTP client, shared by every identity client.
    std::shared_ptr<platform::HttpClient> httpClient;
    // Judges token expiry; the system clock when absent.
    std::shared_ptr<const platform::Clock> clock;
};

}  // namespace tarvo::login

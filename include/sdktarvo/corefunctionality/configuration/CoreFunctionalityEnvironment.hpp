#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>

#include "sdktarvo/platform/HttpClient.hpp"
#include "sdktarvo/platform/NsQueueDispatcher.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::corefunctionality {

// What the core functions take from the platform, handed over once at start-up.
struct CoreFunctionalityEnvironment {
    // The gateways (paymentGateway, rechargeGateway, balanceService) and the gateway key.
    platform::SdkConfig config;
    // The one dispatcher of the gateway tasks: posts to the main queue, and is read on the main
    // thread only, so a gateway request started elsewhere fails before anything is sent.
    std::shared_ptr<const platform::MainThreadDispatcher> applicationDispatcher;
    // The process's HTTP client: every request's gateway clients send through it, so its
    // connections are reused and no request starts a thread.
    std::shared_ptr<platform::HttpClient> httpClient;
};

}  // namespace tarvo::corefunctionality

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>

#include "sdktarvo/platform/Clock.hpp"
#include "sdktarvo/platform/HttpClient.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"
#include "sdktarvo/platform/SecureKeyValueStore.hpp"

namespace tarvo::appmanagement {

// What the catalogue needs of the platform, handed in by the host facade at start-up.
struct CatalogueEnvironment {
    // Carries every backend request of the catalogue for its whole life.
    std::shared_ptr<platform::HttpClient> httpClient;
    // The main queue, on which backend answers are delivered.
    std::shared_ptr<platform::MainQueue> mainQueue;
    // Keeps the secure states.
    std::shared_ptr<platform::SecureKeyValueStore> keychain;
    // Backend addresses, the gateway key and the fixed organization identifier.
    platform::SdkConfig config;
    // Dates of favourite and recent records; the system clock when absent.
    std::shared_ptr<const platform::Clock> clock;
};

}  // namespace tarvo::appmanagement

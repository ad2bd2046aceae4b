#pragma once

#include <filesystem>
#include <string>

#include "MockBackend.hpp"

namespace tarvo::mockbackend {

// The catalogue backend's endpoints on the two gateways, answered from JSON files:
//   <data>/apps.json, installed-apps.json, default-apps.json, not-default-apps.json (lists),
//   <data>/install.json (installation answer),
//   <data>/configurations/<appId>.json (launch configuration envelope),
//   <data>/microfronts/<appId>.json (micro-front configuration),
//   <data>/store-pages/<appId>.json (store-page envelope).
// A missing file is answered 404.
struct CatalogueRoutes {
    std::filesystem::path dataDirectory;
    std::string catalogueStage = "dev";
    std::string configurationStage = "development";
    // The files name the standalone mock's own address, kDataOrigin; when this is set, every
    // answer carries it in that address's place, so that a mock on another port (one started
    // inside a host) serves the apps' pages itself.
    std::string servedOrigin{};

    static constexpr const char* kDataOrigin = "http://127.0.0.1:8080";

    void addTo(MockBackend& backend) const;
};

}  // namespace tarvo::mockbackend

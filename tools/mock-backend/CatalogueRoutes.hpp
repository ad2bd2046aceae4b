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

    void addTo(MockBackend& backend) const;
};

}  // namespace tarvo::mockbackend

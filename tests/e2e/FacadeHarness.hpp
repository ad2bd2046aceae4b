#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "CatalogueRoutes.hpp"
#include "ClassicPages.hpp"
#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/Failure.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "sdktarvo/foundation/rx/Single.hpp"

// What end-to-end tests of the facade's micro-app opening share: the mock's catalogue data with
// its micro-app moved onto a page of the test's own, and a wait for a host stream's end.
namespace tarvo::e2e {

inline constexpr char kApp[] = "app-recargas";
inline constexpr char kDataOrganization[] = "0123456789ab-00000000-0000-0000-0000-000000000001";
// Where the mock's data files place the micro-app's page.
inline constexpr char kDataPageUrl[] = "http://127.0.0.1:8080/apps/recargas/index.html";

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mock's catalogue data copied to `to`, its micro-app's page moved to `pageUrl`.
inline void copyCatalogueData(const std::filesystem::path& to, const std::string& pageUrl) {
    namespace fs = std::filesystem;
    fs::copy(MOCK_BACKEND_DATA_DIR, to, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        if (!entry.is_regular_file()) continue;
        std::string text = readAll(entry.path());
        for (auto at = text.find(kDataPageUrl); at != std::string::npos;
             at = text.find(kDataPageUrl, at + pageUrl.size())) {
            text.replace(at, std::string(kDataPageUrl).size(), pageUrl);
        }
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << text;
    }
}

// `backend` serves the demo account and the catalogue, whose data is copied to `dataCopy` with
// its micro-app's page moved to `pageUrl`.
inline void serveIdentityAndCatalogue(mockbackend::MockBackend& backend,
                                      const std::filesystem::path& dataCopy,
                                      const std::string& pageUrl) {
    copyCatalogueData(dataCopy, pageUrl);
    mockbackend::IdentityRoutes{}.addTo(backend);
    mockbackend::CatalogueRoutes{dataCopy}.addTo(backend);
}

// The settings a host starts the library with: every backend at `baseUrl`, the data directory
// `data`, the host's main queue and a secure store in memory.
inline facade::StartSettings startSettings(
    const std::string& baseUrl, const std::filesystem::path& data,
    std::shared_ptr<platform::linux_impl::GLibMainQueue> queue) {
    facade::StartSettings settings;
    for (auto* endpoint : {&settings.config.catalogue, &settings.config.configuration,
                           &settings.config.identity, &settings.config.metadataAndPin}) {
        endpoint->baseUrl = baseUrl;
    }
    settings.config.dataDirectory = data;
    settings.config.organizationId = kDataOrganization;
    settings.mainQueue = std::move(queue);
    settings.secureStore = std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
    return settings;
}

// Runs the main queue until the host's stream settles, and answers how it ended.
template <class T>
std::optional<T> await(platform::linux_impl::GLibMainQueue& queue,
                       const foundation::rx::Single<T>& single, std::string& failure) {
    std::optional<T> value;
    bool settled = false;
    single.subscribe(
        [&](const T& v) {
            value = v;
            settled = true;
        },
        [&](const foundation::Failure& f) {
            failure = f.messageOrNull();
            settled = true;
        });
    EXPECT_TRUE(queue.runUntil([&] { return settled; }, kPageBound));
    return value;
}

}  // namespace tarvo::e2e

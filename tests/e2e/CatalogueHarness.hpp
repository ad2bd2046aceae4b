#pragma once

#include <memory>
#include <string>

#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/linux/CurlHttpClient.hpp"
#include "platform/linux/GLibMainQueue.hpp"

// The real catalogue for end-to-end tests and benchmarks: its topics served on the calling
// thread's bus, over a fresh SQLite database in a temporary directory, with libcurl against
// the loopback mock and backend answers on the GLib main queue.
namespace tarvo::e2e {

class RealCatalogue {
  public:
    RealCatalogue(const std::shared_ptr<platform::linux_impl::GLibMainQueue>& queue,
                  const std::string& backendUrl, const std::string& organizationId = {}) {
        appmanagement::CatalogueEnvironment environment;
        environment.mainQueue = queue;
        environment.httpClient = std::make_shared<platform::linux_impl::CurlHttpClient>(queue);
        environment.keychain = std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
        environment.config.catalogue = {backendUrl, "dev"};
        environment.config.configuration = {backendUrl, "development"};
        environment.config.apiGatewayKey = "gateway-key-for-tests";
        environment.config.organizationId = organizationId;
        catalogue_ = std::make_shared<appmanagement::AppManagementBus>(environment);
        catalogue_->initAppManagementBus(appmanagement::DBHelper(directory_.path()).createDb());
    }

  private:
    tarvo::testing::TempDirectory directory_;
    // The bus subscriptions keep it too, for as long as the thread's bus lives.
    std::shared_ptr<appmanagement::AppManagementBus> catalogue_;
};

}  // namespace tarvo::e2e

#include "facade/StartSteps.hpp"

#include <memory>
#include <utility>

#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "corefunctionality/configuration/CoreFunctionalityFactory.hpp"
#include "facade/ScreenSettings.hpp"
#include "foundation/Failure.hpp"
#include "login/configuration/LoginFactory.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/linux/CurlHttpClient.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"

namespace tarvo::facade {

namespace {

std::function<std::shared_ptr<platform::HttpClient>()> curlClients(
    std::shared_ptr<platform::MainQueue> queue, platform::HttpSettings http) {
    return [queue = std::move(queue), http = std::move(http)] {
        return std::make_shared<platform::linux_impl::CurlHttpClient>(queue, http);
    };
}

// What every step takes from the settings, with the defaults filled in as they are needed.
class Modules {
  public:
    explicit Modules(StartSettings settings) : settings_(std::move(settings)) {}

    const std::shared_ptr<platform::MainQueue>& mainQueue() const {
        if (!settings_.mainQueue) {
            throw foundation::Failure("IllegalArgumentException",
                                      "The start settings carry no main queue");
        }
        return settings_.mainQueue;
    }

    std::function<std::shared_ptr<platform::HttpClient>()> httpClients() const {
        if (settings_.newHttpClient) return settings_.newHttpClient;
        return curlClients(mainQueue(), settings_.config.http);
    }

    std::shared_ptr<platform::SecureKeyValueStore> secureStore() const {
        if (settings_.secureStore) return settings_.secureStore;
        return std::make_shared<platform::linux_impl::FileSecureKeyValueStore>(
            settings_.config.dataDirectory / "secure");
    }

    void startCatalogue(appmanagement::DBHelper& dbHelper) const {
        appmanagement::CatalogueEnvironment environment;
        environment.httpClient = httpClients()();
        environment.mainQueue = mainQueue();
        environment.keychain = secureStore();
        environment.config = settings_.config;
        environment.clock = settings_.clock;
        // The subscriptions keep the endpoint, and through it the catalogue, alive.
        auto endpoint = std::make_shared<appmanagement::AppManagementBus>(std::move(environment));
        endpoint->initAppManagementBus(dbHelper.createDb());
    }

    void startIdentity() const {
        auto environment = std::make_shared<login::LoginEnvironment>();
        environment->config = settings_.config;
        environment->applicationDispatcher =
            std::make_shared<platform::MainThreadDispatcher>("login", mainQueue());
        environment->newHttpClient = httpClients();
        environment->clock = settings_.clock;
        login::LoginModule::install(std::move(environment));
        login::LoginFactory::shared().initLoginServiceFactory();
    }

    void startCoreFunctions() const {
        auto environment = std::make_shared<corefunctionality::CoreFunctionalityEnvironment>();
        environment->config = settings_.config;
        environment->applicationDispatcher =
            std::make_shared<platform::MainThreadDispatcher>("core", mainQueue());
        environment->newHttpClient = httpClients();
        corefunctionality::CoreFunctionalityFactory::shared().initCoreFunctionalityServiceFactory(
            std::move(environment));
    }

  private:
    StartSettings settings_;
};

}  // namespace

std::vector<StartUp::Step> libraryStartSteps(appmanagement::DBHelper& dbHelper,
                                             const StartSettings& settings) {
    auto modules = std::make_shared<const Modules>(settings);
    // The catalogue first: the identity step keeps its token through the catalogue's
    // encrypted-state topics.
    return {
        [modules, &dbHelper] { modules->startCatalogue(dbHelper); },
        [modules] { modules->startIdentity(); },
        [modules] { modules->startCoreFunctions(); },
    };
}

void applyStartSettings(const StartSettings& settings) {
    if (settings.log) platform::setLogSink(settings.log->sink, settings.log->threshold);
    auto screens = std::make_shared<ScreenSettings>();
    screens->loginWebAppOrigin = settings.config.loginWebAppOrigin;
    screens->ocrOrigin = settings.config.ocr.baseUrl;
    screens->staticFilesOrigin = settings.config.staticFilesOrigin;
    screens->mainQueue = settings.mainQueue;
    if (settings.newHttpClient) {
        screens->newHttpClient = settings.newHttpClient;
    } else if (settings.mainQueue) {
        screens->newHttpClient = curlClients(settings.mainQueue, settings.config.http);
    }
    screens->launchIcon64 = settings.launchIcon64;
    ScreenSettings::install(std::move(screens));
    platform::installImageLimits(settings.config.images);
}

}  // namespace tarvo::facade

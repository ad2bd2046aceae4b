/*
 * Turns the host's start settings into the work of a start-up: process-wide installs, then three
 * closures run one after another. The closures share one Modules object, which owns a copy of the
 * settings and builds each part's environment when its step runs, so a missing value throws inside
 * that step. The HTTP client is made lazily and remembered in a cell that copies of the wrapped
 * settings share, which is how screens and steps come to use the same one.
 */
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
#include "platform/DeviceSettings.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/linux/CurlHttpClient.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"
#include "platform/SettingWarnings.hpp"
#include "platform/WebView.hpp"

namespace tarvo::facade {

namespace {

// Checked at the point of use, so settings without a queue can still be copied and wrapped; the
// exception comes from whatever first needs it.
const std::shared_ptr<platform::MainQueue>& required(
    const std::shared_ptr<platform::MainQueue>& mainQueue) {
    if (!mainQueue) {
        throw foundation::Failure("IllegalArgumentException",
                                  "The start settings carry no main queue");
    }
    return mainQueue;
}

// What every step takes from the settings, with the defaults filled in as they are needed.
class Modules {
  public:
    // Wrapping settings that are already wrapped is harmless: the outer maker calls the inner one,
    // which answers the client it has kept. After this newHttpClient is always set, so
    // httpClient() needs no check.
    explicit Modules(const StartSettings& settings) : settings_(withOneHttpClient(settings)) {}

    const std::shared_ptr<platform::MainQueue>& mainQueue() const {
        return required(settings_.mainQueue);
    }

    std::shared_ptr<platform::HttpClient> httpClient() const { return settings_.newHttpClient(); }

    // Without a host store, each call makes a new object over the same "secure" directory under
    // the data directory.
    std::shared_ptr<platform::SecureKeyValueStore> secureStore() const {
        if (settings_.secureStore) return settings_.secureStore;
        return std::make_shared<platform::linux_impl::FileSecureKeyValueStore>(
            settings_.config.dataDirectory / "secure");
    }

    void startCatalogue(appmanagement::DBHelper& dbHelper) const {
        appmanagement::CatalogueEnvironment environment;
        environment.httpClient = httpClient();
        environment.mainQueue = mainQueue();
        environment.keychain = secureStore();
        environment.config = settings_.config;
        environment.clock = settings_.clock;
        // The subscriptions keep the endpoint, and through it the catalogue, alive.
        auto endpoint = std::make_shared<appmanagement::AppManagementBus>(std::move(environment));
        endpoint->initAppManagementBus(dbHelper.createDb());
    }

    // The screens start on demand; what they will miss is said at start-up with the rest.
    void warnAboutScreenSettings() const {
        platform::warnAboutEmptySettings(settings_.config, "each web-view screen",
                                         {platform::Setting::StaticFilesOrigin});
    }

    void startIdentity() const {
        auto environment = std::make_shared<login::LoginEnvironment>();
        environment->config = settings_.config;
        environment->applicationDispatcher =
            std::make_shared<platform::MainThreadDispatcher>("login", mainQueue());
        environment->httpClient = httpClient();
        environment->clock = settings_.clock;
        // The factory call below takes no argument, so the environment has to be installed ahead
        // of it.
        login::LoginModule::install(std::move(environment));
        login::LoginFactory::shared().initLoginServiceFactory();
    }

    void startCoreFunctions() const {
        auto environment = std::make_shared<corefunctionality::CoreFunctionalityEnvironment>();
        environment->config = settings_.config;
        environment->applicationDispatcher =
            std::make_shared<platform::MainThreadDispatcher>("core", mainQueue());
        environment->httpClient = httpClient();
        corefunctionality::CoreFunctionalityFactory::shared().initCoreFunctionalityServiceFactory(
            std::move(environment));
    }

  private:
    StartSettings settings_;
};

}  // namespace

StartSettings withOneHttpClient(StartSettings settings) {
    // A pointer to a pointer, because std::function copies its captures: copies of the settings
    // then share one cell instead of each making a client.
    auto made = std::make_shared<std::shared_ptr<platform::HttpClient>>();
    settings.newHttpClient = [made, make = std::move(settings.newHttpClient),
                              queue = settings.mainQueue, http = settings.config.http] {
        // The cell is filled only after a maker returns. If making throws in the catalogue step,
        // it stays empty and the identity step's call tries again.
        if (*made) return *made;
        *made = make
                    ? make()
                    : std::make_shared<platform::linux_impl::CurlHttpClient>(required(queue), http);
        return *made;
    };
    return settings;
}

// Each closure holds `modules`, so the settings copy lives as long as any step does; `dbHelper` is
// held by reference only.
std::vector<StartUp::Step> libraryStartSteps(appmanagement::DBHelper& dbHelper,
                                             const StartSettings& settings) {
    auto modules = std::make_shared<const Modules>(settings);
    // The catalogue first: the identity step keeps its token through the catalogue's
    // encrypted-state topics.
    return {
        [modules, &dbHelper] {
            // Comes before the catalogue, so the warning is given even when starting the catalogue
            // throws.
            modules->warnAboutScreenSettings();
            modules->startCatalogue(dbHelper);
        },
        [modules] { modules->startIdentity(); },
        [modules] { modules->startCoreFunctions(); },
    };
}

void applyStartSettings(const StartSettings& settings) {
    // The sink goes in first, so lines logged by the installs below already reach it.
    if (settings.log) platform::setLogSink(settings.log->sink, settings.log->threshold);
    platform::installDeviceSettings(settings.config.devices);
    auto screens = std::make_shared<ScreenSettings>();
    screens->loginWebAppOrigin = settings.config.loginWebAppOrigin;
    screens->ocrOrigin = settings.config.ocr.baseUrl;
    screens->staticFilesOrigin = settings.config.staticFilesOrigin;
    screens->mainQueue = settings.mainQueue;
    // With neither a maker nor a queue the default client would throw in required(), so the
    // screens' client stays null here. A queue alone is enough: the wrapper then makes a
    // CurlHttpClient.
    if (settings.newHttpClient || settings.mainQueue) {
        screens->httpClient = withOneHttpClient(settings).newHttpClient();
    }
    screens->launchIcon64 = settings.launchIcon64;
    // Installed once every field is filled, since screens may read the settings from then on.
    ScreenSettings::install(std::move(screens));
    platform::installImageLimits(settings.config.images);
    platform::WebView::installMessageLimit(settings.config.maxBridgeMessageBytes);
}

}  // namespace tarvo::facade

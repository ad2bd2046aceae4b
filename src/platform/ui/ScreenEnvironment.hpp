#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/AssetProvider.hpp"
#include "platform/Camera.hpp"
#include "platform/ContactStore.hpp"
#include "platform/CodeReader.hpp"
#include "platform/HttpClient.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/ImagePicker.hpp"
#include "platform/KeyboardNotifications.hpp"
#include "platform/LocationProvider.hpp"
#include "platform/PathMonitor.hpp"
#include "platform/TimeZone.hpp"
#include "platform/TimerScheduler.hpp"
#include "platform/UrlOpener.hpp"
#include "platform/WebView.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/HeadlessImagePicker.hpp"
#include "platform/headless/HeadlessPathMonitor.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/InMemoryContactStore.hpp"
#include "platform/headless/InMemoryAssetProvider.hpp"
#include "platform/headless/ManualLocationProvider.hpp"
#include "platform/headless/ManualTimerScheduler.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ScreenRegistry.hpp"
#include "platform/ui/TextMeasurer.hpp"

namespace tarvo::platform::ui {

// Scheme and host, without a trailing slash, of the outside map pages that directions open.
struct MapOrigins {
    std::string googleMaps{"https://www.google.com"};
    // Plain HTTP: the map app claims its links under this scheme.
    std::string appleMaps{"http://maps.apple.com"};
    std::string waze{"https://waze.com"};
};

// What screens receive from the platform: the screen's metrics and one member per port.
// Every member starts as a working headless implementation (text and images use the
// platform's engines, which need no display); a host replaces the ones it has real versions
// of. A new port is one more line here.
struct ScreenEnvironment {
    ScreenMetrics screen;
    std::shared_ptr<TextMeasurer> textMeasurer = makePlatformTextMeasurer();
    std::shared_ptr<ImageCodec> imageCodec = makePlatformImageCodec();
    std::shared_ptr<UrlOpener> urlOpener = std::make_shared<headless::HeadlessUrlOpener>();
    std::shared_ptr<KeyboardNotifications> keyboard = std::make_shared<KeyboardNotifications>();
    std::shared_ptr<TimerScheduler> timers = std::make_shared<headless::ManualTimerScheduler>();
    std::shared_ptr<AssetProvider> assets = std::make_shared<headless::InMemoryAssetProvider>();
    std::shared_ptr<ScreenRegistry> screens = std::make_shared<ScreenRegistry>();
    // Makes each web view a screen shows (Linux: a WebKitGTK one).
    std::function<std::shared_ptr<WebView>()> makeWebView = headless::HeadlessWebView::pageless;
    // The camera: its authorisation, the default video device (none: the system has no
    // camera), what reads codes in its frames and the main queue their detections come back
    // on (a host with a camera sets it; without one no code is read).
    std::shared_ptr<CameraAuthorization> cameraAuthorization =
        std::make_shared<headless::HeadlessCameraAuthorization>();
    std::shared_ptr<Camera> videoCamera;
    std::shared_ptr<const CodeDecoder> codeDecoder = makePlatformCodeDecoder();
    std::shared_ptr<MainQueue> mainQueue;
    // Scheme and host of the static file host (the frames' error page), from SdkConfig.
    std::string staticFilesOrigin;
    // For screens that call a backend themselves (the ID-card scan's OCR request): the HTTP
    // client (none: such a request fails as without a connection) and the OCR backend's scheme
    // and host (SdkConfig::ocr.baseUrl).
    std::shared_ptr<HttpClient> httpClient;
    std::string ocrOrigin;
    // Where civil dates that screens read are placed (the card's birth date).
    std::shared_ptr<const TimeZone> timeZone = hostTimeZone();
    // The application's own page in the system settings, where a person grants camera access.
    std::string appSettingsUrl{UrlOpener::settingsUrl};
    // How a person picks a picture from the library or the camera.
    std::shared_ptr<ImagePicker> imagePicker = std::make_shared<headless::HeadlessImagePicker>();
    // Makes each network path monitor a screen starts (headless: a network nobody changes).
    std::function<std::unique_ptr<PathMonitor>()> makePathMonitor =
        [network = std::make_shared<headless::HeadlessNetwork>(nullptr)] {
            return network->makeMonitor();
        };
    // The public page the connectivity test screen shows.
    std::string connectivityTestPageUrl{"https://www.wikipedia.org/"};
    // Where map directions open.
    MapOrigins mapOrigins;
    // The device's location (headless: none, authorisation not determined) and address books
    // (headless: none, access granted); a host sets makePlatformLocationProvider() and
    // makePlatformContactStore() or its own.
    std::shared_ptr<LocationProvider> locationProvider =
        std::make_shared<headless::ManualLocationProvider>();
    std::shared_ptr<ContactStore> contactStore = std::make_shared<headless::InMemoryContactStore>();
};

}  // namespace tarvo::platform::ui

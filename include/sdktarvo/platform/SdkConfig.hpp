#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// One backend gateway: requests go to baseUrl + "/" + stage + path.
struct SDKT_EXPORT BackendEndpoint {
    // Scheme and host (and port), without a trailing slash, e.g. "https://api.example.test".
    std::string baseUrl;
    // The gateway's stage segment, without slashes.
    std::string stage;

    // baseUrl + "/" + stage + path; `path` begins with "/".
    std::string url(std::string_view path) const;
};

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{15000};
    // The whole transfer, redirects included.
    std::chrono::milliseconds totalTimeout{60000};
    // A PEM file of trusted CAs; empty means the system's store.
    std::string caBundle;
    // The largest answer body taken; a larger one stops the transfer, which then fails as a
    // transport failure.
    std::size_t maxResponseBytes = 16u << 20;
    // Connections open at once, to one host and in all; requests beyond them wait for a free
    // connection instead of opening more sockets. A browser's limits.
    long maxConnectionsPerHost = 6;
    long maxConnections = 64;
};

// The largest picture the library decodes from outside: backend icons and logos, base64 images,
// picked and captured photos, camera frames handed to the card detection. A larger one is refused
// from its header, before any pixel is decoded, as an unreadable picture is. The defaults pass any
// phone photo.
struct ImageLimits {
    std::uint64_t maxPixels = 50'000'000;
    std::uint32_t maxSide = 16'384;
    // The most scans a JPEG file may have. Each scan of a progressive JPEG is a pass over the
    // whole picture, so a small file of many scans asks for work without end; encoders write a
    // dozen at most (cameras one, libjpeg's progressive script ten). A file with more is refused
    // from its markers, before any scan is decoded.
    std::uint32_t maxScans = 100;

    // Whether a picture of `width` x `height` pixels is within both limits.
    bool allows(std::uint64_t width, std::uint64_t height) const {
        return width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }
};

// How long the library waits on a device before it gives up and says why, where a device that
// is there but never answers would otherwise leave a page or a screen waiting for good.
struct DeviceSettings {
    // A running camera that gives no frame for this long has failed (busy in another program,
    // unplugged, stalled): it stops, and whoever waits on it hears the failure.
    std::chrono::milliseconds cameraFrameTimeout{5000};
    // A page's location request with no fix yet waits this long for one, then is answered
    // "No location found".
    std::chrono::milliseconds locationFixTimeout{30000};
};

// What the host supplies at start-up: where the backends are, the gateway key, time-outs and
// where data lives. Nothing here is secret by default: a host that leaves the key empty sends an
// empty key.
struct SDKT_EXPORT SdkConfig {
    // Catalogue backend: installed/default apps, roles, installation.
    BackendEndpoint catalogue{"", "dev"};
    // Configuration gateway: launch and store-page configurations.
    BackendEndpoint configuration{"", "development"};
    // Identity gateway: sign-in, tokens, user info, sign-up, profile.
    BackendEndpoint identity{"", "dev"};
    // Profile-metadata and PIN gateway, a host of its own; takes the bearer token, never the
    // gateway key.
    BackendEndpoint metadataAndPin{"", "dev"};
    // Payment gateway of QR generation and external validation.
    BackendEndpoint paymentGateway{"", "tarvo"};
    // Recharge gateway, a host of its own.
    BackendEndpoint rechargeGateway{"", "dev"};
    // Balance service, a host of its own; its base URL carries the service's port
    // (e.g. "https://balance.example.test:11616").
    BackendEndpoint balanceService{"", "uat-balance"};
    // The ID-card OCR backend: only its baseUrl is read; the path, "/dev/dunamor/data?id=ine",
    // is fixed, so its stage is not used.
    BackendEndpoint ocr;
    // Static file host, scheme and host without a trailing slash: the web-view frames load
    // their error page ("/webviewtonative/error.html") from it.
    std::string staticFilesOrigin;
    // The identity web application (sign-in, password, profile pages), scheme and host without
    // a trailing slash: the facade opens it in the minimal frame with its own routes.
    std::string loginWebAppOrigin;

    // The API-gateway key sent as "x-api-key" by every gateway client.
    std::string apiGatewayKey;
    // The organization whose catalogue the host shows (12 hex digits, a hyphen and a UUID).
    std::string organizationId;

    HttpSettings http;
    ImageLimits images;
    DeviceSettings devices;
    // The largest message a page may post to a frame's bridge, in bytes of its text (an object
    // counts as its JSON text): a larger one is refused in the web view before native code reads
    // it. The default is well above a picked photo's base64.
    std::size_t maxBridgeMessageBytes = 32u << 20;

    // Databases and secure files; see defaultDataDirectory().
    std::filesystem::path dataDirectory = defaultDataDirectory();

    // $XDG_DATA_HOME/sdktarvo, else $HOME/.local/share/sdktarvo, else ./sdktarvo-data.
    static std::filesystem::path defaultDataDirectory();
};

}  // namespace tarvo::platform

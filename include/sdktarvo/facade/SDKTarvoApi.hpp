#pragma once

#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/configuration/DBHelper.hpp"
#include "sdktarvo/facade/StartSettings.hpp"
#include "sdktarvo/foundation/rx/Single.hpp"

namespace tarvo::facade {

// The one object through which a host starts the library and drives it, on its main thread.
//
// Every operation that asks something of the library publishes on the calling thread's bus and
// answers at once with a single-value stream: the work has already started, the outcome (one
// value, or one failure) is held until the host subscribes, and only the first outcome counts.
// A failure never leaves an operation as an exception; the host learns of it as the failure of
// the stream, or as false where an operation answers yes or no.
class SDKT_EXPORT SDKTarvoApi {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;
    // A text result that may come without a value.
    using Text = std::optional<std::string>;

    // The process-wide instance.
    static SDKTarvoApi& shared();

    SDKTarvoApi(const SDKTarvoApi&) = delete;
    SDKTarvoApi& operator=(const SDKTarvoApi&) = delete;

    // Starts the library, once, on the main thread: installs the features' settings, opens
    // the catalogue database through `dbHelper` and serves the catalogue, identity and
    // core-function topics on this thread's bus. Each of the three steps runs even when an
    // earlier one failed; nothing is rolled back. Never throws: the outcome is the answer. A
    // later call prints one line and answers the first call's outcome again.
    InitResult initSDK(appmanagement::DBHelper& dbHelper, const StartSettings& settings);

    // ---- Micro-app opening and closing ----

    // ---- Catalogue lists, installation and basic configuration ----

    // ---- State ----

    // ---- Sign-in, session and user info ----

    // ---- Account, password, PIN and profile metadata ----

    // ---- Payments and photos ----

    // ---- Login web app, sites and ID-card scan ----

  private:
    SDKTarvoApi() = default;
};

// Whether the library's start-up has begun in this process: false until the first initSDK
// marks it, true from then on, whatever that start-up's outcome.
class SDKT_EXPORT ValidateInitialized {
  public:
    static ValidateInitialized& shared();

    ValidateInitialized(const ValidateInitialized&) = delete;
    ValidateInitialized& operator=(const ValidateInitialized&) = delete;

    bool initialized() const;

  private:
    ValidateInitialized() = default;
};

}  // namespace tarvo::facade

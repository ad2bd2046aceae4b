#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/configuration/DBHelper.hpp"
#include "sdktarvo/facade/StartSettings.hpp"
#include "sdktarvo/foundation/rx/Disposable.hpp"
#include "sdktarvo/foundation/rx/Single.hpp"
#include "sdktarvo/resourcedevice/OCRINEFunctionalityService.hpp"

namespace tarvo::facade {

// The host's screen wrapper around the view controller on which library screens are shown
// (sdktarvo/facade/ActivityWrapper.hpp). Every opener takes it shared; a null one opens
// nothing: the openers that answer a stream fail it, the others print an error line.
class ActivityWrapper;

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

    // Opens the catalogue micro-app `idMA` in a classic screen on the wrapper's controller:
    // true when its launch configuration came and the screen was built. When the catalogue
    // reports it already open, the answer is false and the micro-app is closed in the
    // catalogue and opened afresh on the same wrapper, which is why the wrapper is shared.
    // Fails with the catalogue's reason, or when its answer cannot be read.
    Single<bool> openMicroApplication(const std::string& idMA,
                                      const std::shared_ptr<ActivityWrapper>& aw,
                                      bool disableTopBar);
    // Opens the micro-front `idMicroFront` in a minimal screen: true when the catalogue gave it
    // and the screen was built, false when the catalogue says it is not available. Fails with
    // the catalogue's reason, or when its answer cannot be read. `isBackDisabled` has no effect.
    Single<bool> showMicroFront(const std::shared_ptr<ActivityWrapper>& aw,
                                const std::string& idMicroFront, bool isBackDisabled,
                                bool disableTopBar);

    // ---- Catalogue lists, installation and basic configuration ----

    // The signed-in user's micro-apps within the organization, as the catalogue's JSON list
    // (the organization's default ones when nobody is signed in). Fails with the catalogue's
    // reason; a "getUserInfo" answer that cannot be read as a UserInfo fails too.
    Single<Text> getMyApplications(const std::string& organizationID);
    // The catalogue's other list of the organization's micro-apps for the signed-in user.
    Single<Text> getAllApplications(const std::string& organizationID);
    // Installs the micro-app for the signed-in user: true when the catalogue did, false when it
    // refused (never a failure for a refusal).
    Single<bool> installApplication(const std::string& microAppId);
    // The micro-app's basic configuration as JSON; no text when the catalogue refused.
    Single<Text> getBasicConfigurationMA(const std::string& microAppId);

    // ---- State ----

    // Keeps `data` under `idState` in the plain store, or in the encrypted one when `encrypt`:
    // true when the store took it, false when it refused. The two stores are separate.
    Single<bool> setState(const std::string& idState, const std::string& data, bool encrypt);
    // The text kept under `idState` in the chosen store; the empty text when there is none.
    // Fails when the store answers with an error or with something that is not a state.
    Single<std::string> getState(const std::string& idState, bool encrypt);

    // ---- Sign-in, session and user info ----

    // Signs the user in and keeps the session: the session token record as JSON text. Fails
    // with the identity service's reason (a rejected password, for instance).
    Single<Text> login(const std::string& userName, const std::string& password);
    // Ends the session: true, or the identity service's failure.
    Single<bool> logout();
    // The signed-in user's information as JSON text (holding "sub", "phone_number",
    // "username" among others).
    Single<Text> getUserInfo();
    // The signed-in user's complete information as JSON text.
    Single<Text> getUserInfoComplete();
    // The session's access token, refreshed first when it has expired.
    Single<Text> getToken();
    // Forgets the stored session token without ending the session at the identity service.
    // Reports nothing: the outcome shows in the log only.
    void removeToken();

    // ---- Account, password, PIN and profile metadata ----

    // Account requests of the identity service. Each answers true when the service accepted
    // the request and false when it refused it (the reason is a log line); the stream fails
    // only when the answer cannot be had or read. Every argument is sent as typed.
    Single<bool> forgotPassword(const std::string& userName);
    Single<bool> createUser(const std::string& name, const std::string& phoneNumber,
                            const std::string& emailAddress);
    Single<bool> confirmForgotPassword(const std::string& userName,
                                       const std::string& confirmationCode,
                                       const std::string& newPassword);
    Single<bool> changePassword(const std::string& previousPassword,
                                const std::string& newPassword);
    // The signed-in user's PIN: whether it was stored ("OK" from the PIN service), whether it
    // is the right one. The service's refusal fails the stream with its reason.
    Single<bool> createNip(const std::string& valueNip);
    Single<bool> validateNip(const std::string& valueNip);
    // Key-value metadata of the signed-in user's profile: the service's answer text, unchanged.
    // The service's refusal fails the stream with its reason.
    Single<Text> addMetadataToProfile(const std::string& key, const std::string& value);
    Single<Text> queryMetadataFromProfile(const std::string& key);

    // ---- Payments and photos ----

    // Requests to the host on topics only the host serves ("TAKE_PHOTO", "RESPONSE_PAYMENT",
    // "PAYMENT_SERVICE"): the host subscribes before calling and answers on the request. The
    // library reads nothing from the answer and tells the host of no failure (a topic the host
    // does not serve is a log line).
    void takePhoto();
    void responsePayment(const std::string& messageId, const std::string& response);
    void requestPayment();
    // A disposable handle whose disposal does nothing.
    foundation::rx::Disposable generateDisposable();
    // The outcome of a payment a micro-app started, whose PaymentMAInfo the host stored as
    // plain state under `originalTrxId`. A `responseCode` of exactly "0" recharges through the
    // core functions (the record with `paymentMethod` and a new transaction number) and tells
    // the page the recharge's answer; any other code tells the page of the failure with
    // `errorDescription`. The page is the classic page whose instance id is the record's
    // `appId`. The stored record is not changed; `authorizationId` is only logged, masked.
    // Without a readable record nothing is sent, and the log says why.
    void responsePaymentMA(const std::string& responseCode, const Text& errorDescription,
                           const std::string& authorizationId, const std::string& originalTrxId,
                           const std::string& paymentMethod);

    // ---- Login web app, sites and ID-card scan ----

    // Asks who is signed in ("getUserInfo") and, for a signed-in user, hands the user's name to
    // `ocr`'s scanINE. Nobody signed in: nothing happens. Nothing is reported to the host; an
    // answer that cannot be read is an error line.
    void scanIFE(std::shared_ptr<resourcedevice::OCRINEFunctionalityService> ocr);
    // The same question; a signed-in user's name goes to `aw`'s showOCR, which pushes the
    // ID-card scan screen for that user. `aw` is kept until the answer arrives.
    void scanIFEIOS(const std::shared_ptr<ActivityWrapper>& aw);

    // The login web app over the host's view, started at a fixed route: "home",
    // "changePassword", "accountRegister" and "signUpQ5Account". A failure to open it is a log
    // line; the host is told of nothing. The two Booleans go to `aw` unchanged, in this order.
    void showLogin(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                   bool disableTopBar);
    void showChangePassword(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                            bool disableTopBar);
    void showProfile(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                     bool disableTopBar);
    void showChangeEmail(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                         bool disableTopBar);
    // Any site in the library's web-view frame, at the start path "/". showCercaDeMi opens `url`
    // immediately followed by `params`, which carries its own "?" or "&"; both are the host's
    // own address text and are passed as given.
    void showSite(const std::shared_ptr<ActivityWrapper>& aw, const std::string& url,
                  bool isBackDisabled, bool disableTopBar);
    void showCercaDeMi(const std::shared_ptr<ActivityWrapper>& aw, bool isBackDisabled,
                       bool disableTopBar, const std::string& url, const std::string& params);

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

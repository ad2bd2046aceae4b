#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "camera/OcrScreen.hpp"
#include "platform/HttpClient.hpp"
#include "platform/MainQueue.hpp"
#include "platform/NsQueueDispatcher.hpp"
#include "platform/TimeZone.hpp"

namespace tarvo::camera {

struct IdCardOcrEnvironment {
    std::shared_ptr<platform::HttpClient> httpClient;
    std::shared_ptr<platform::MainQueue> mainQueue;
    // Scheme and host of the OCR backend (SdkConfig::ocr.baseUrl), no trailing slash.
    std::string ocrOrigin;
    // Where the card's birth date is placed; the host's zone unless a test or host says.
    std::shared_ptr<const platform::TimeZone> timeZone = platform::hostTimeZone();
};

// The ID-card scan screen's OCR round: the front photo to the OCR backend, the answer read as
// a card or an error record, the profile to the identity services, the outcome to the host.
// Owned by the scan screen; every step runs on the main thread, and nothing it does throws
// into a task, a callback or an action. Log lines show the answer, the profile, the stored
// profile and the photo only as their lengths and keyed hashes.
//
// Where the round cannot go on, the screen is left with a way on: a failed request (no
// connection, 300-599, the client's time-out) dismisses the waiting dialog and switches both
// confirmation buttons on, so "Continuar" sends again; an unreadable answer shows as an
// unreadable photo; a profile that was not stored or not reported to the host switches the
// confirmation buttons on again. A stored profile that reached the host leaves the screen as
// it is: the host closes it.
class IdCardOcr : public std::enable_shared_from_this<IdCardOcr> {
  public:
    // Holds the screen weakly (the screen owns this); a round under way holds it until it ends.
    IdCardOcr(IdCardOcrEnvironment environment, std::weak_ptr<OcrScreen> screen);

    // origin + "/dev/dunamor/data?id=ine".
    static std::string endpoint(std::string_view origin);

    // Starts `sendToOCR` as a task on a later turn of the main queue.
    void start();

    // Switches the confirmation buttons off and posts the front photo; the answer goes to
    // `converterStringToJsonObject` once the waiting dialog is dismissed.
    void sendToOCR();

    // An answer with "estatus" at its top level is an error record: error line on the screen
    // and the unreadable-photo dialog. Any other object is a card reading: its profile goes to
    // `sendToBus`. An answer that cannot be read shows as an unreadable photo as well.
    void converterStringToJsonObject(std::string_view response);

    // Publishes the profile on "createProfile" and the outcome on
    // "CONFIRMATION_PROFILE_UPDATE": {"status":"OK"} when it was stored, {"status":"BAD"} when
    // the identity services refused it or nobody serves them.
    void sendToBus(const std::string& profile);

    // Tells the host on "ocrRegresar" that the user left the flow.
    static void cancelOCR();

  private:
    void answerArrived(const platform::HttpResult& result);
    void offerRetry();
    void showUnreadablePhoto();
    void confirmToHost(const std::string& status);
    // The screen; a Failure when it is gone.
    OcrScreen& screen() const;

    IdCardOcrEnvironment environment_;
    platform::NsQueueDispatcher dispatcher_;
    std::weak_ptr<OcrScreen> screen_;
};

}  // namespace tarvo::camera

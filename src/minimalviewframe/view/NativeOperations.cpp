#include "minimalviewframe/view/NativeOperations.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "bus/service/Bus.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "sdktarvo/minimalviewframe/ExecuteOperationInfo.hpp"
#include "sdktarvo/viewframe/view/ViewFrameViewControllerLibraryKt.hpp"
#include "toolscreens/CameraAccessAlert.hpp"
#include "toolscreens/GalleryAndCameraController.hpp"
#include "toolscreens/QRScannerController.hpp"
#include "toolscreens/ResourceImageController.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::minimalviewframe {

namespace ui = platform::ui;
using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using platform::printLine;

namespace {

constexpr char kStatusOk[] = R"({"status":"OK"})";

// Every answer of the topic carries the tool screens' id, whatever the request's.
ResponseMessage success(std::string result) {
    return ResponseMessage(std::string(toolscreens::kToolScreenAnswerId), std::move(result));
}

ResponseMessage failure(Failure error) { return toolscreens::failureRecord(std::move(error)); }

ResponseMessage failure(std::string message) {
    return failure(Failure(std::move(message)));
}

}  // namespace

// A location request waiting for a fix: a poll once a second, and the bound.
struct NativeOperations::FixWait {
    std::shared_ptr<platform::Timer> poll;
    std::shared_ptr<platform::Timer> deadline;
    void end() {
        for (const auto& timer : {poll, deadline})
            if (timer) timer->invalidate();
    }
};

struct NativeOperations::Operation {
    std::string_view typeOperation;
    void (NativeOperations::*run)(const AnswerEmitter&);
};

// Matched exactly, letter case included, in this order.
const std::vector<NativeOperations::Operation>& NativeOperations::operations() {
    static const std::vector<Operation> table{
        {"scanCode", &NativeOperations::scanCode},
        {"getProfilePicture", &NativeOperations::getProfilePicture},
        {"getResourceImage", &NativeOperations::getResourceImage},
        {"getGeolocation", &NativeOperations::getGeolocation},
        {"getStatusPermissionGps", &NativeOperations::getStatusPermissionGps},
        {"getContacts", &NativeOperations::getContacts},
        {"setTextFieldProperties", &NativeOperations::setTextFieldProperties},
        {"closeTextFieldKeyboard", &NativeOperations::closeTextFieldKeyboard},
    };
    return table;
}

std::vector<std::string_view> NativeOperations::operationNames() {
    std::vector<std::string_view> names;
    names.reserve(operations().size());
    for (const Operation& operation : operations()) names.push_back(operation.typeOperation);
    return names;
}

NativeOperations::NativeOperations(Screen& screen, std::shared_ptr<const ui::ScreenEnvironment> env)
    : screen_(screen), env_(std::move(env)), location_(env_->locationProvider) {}

NativeOperations::~NativeOperations() {
    // A request still waiting for a fix stays unanswered, as every request of a screen gone.
    for (const auto& wait : fixWaits_) wait->end();
    // The screen's close action usually ended the subscription already; asking again only
    // answers a failure nobody reads.
    if (subscriptionId_.empty()) return;
    try {
        bus::Bus::bus().unsubscribe(subscriptionId_);
    } catch (...) {
    }
}

void NativeOperations::executeFunctionalView() {
    const std::weak_ptr<char> alive = alive_;
    bus::Bus::bus()
        .subscribe(
            std::string(kTopic),
            [this, alive](const RequestMessage& request) {
                // Gone, or under another screen: the request is not this screen's to answer.
                if (alive.expired() || !screen_.answersRequests()) {
                    return Single<ResponseMessage>::pending().first;
                }
                return handle(request);
            },
            [](const Failure&) {})
        .subscribe(
            [this, alive](const ResponseMessage& answer) {
                if (alive.expired()) return;
                printLine("NativeOperationsObserver:::subscribe EXECUTE_Minimal_View");
                subscriptionId_ = answer.id().value_or("");
            },
            [this, alive](const Failure& error) {
                if (alive.expired()) return;
                printLine("Error::::subscribe EXECUTE_Minimal_View:{}", platform::messageOf(error));
                subscriptionId_.clear();
            });
}

Single<ResponseMessage> NativeOperations::handle(const RequestMessage& request) {
    const auto& parameters = request.parameters();
    // The page's parameters keep their shape in the line, their values hidden; masking costs
    // their length once, whatever the page sends.
    printLine("-------Recibiendo Request Minimal1------{}", platform::jsonOrNull(parameters));
    // A request the page cannot have meant is answered with the reason rather than left
    // waiting; the slot keeps the emitter it had.
    std::optional<ExecuteOperationInfo> info;
    try {
        if (!parameters) throw Failure(std::string("Missing parameters"));
        info = ExecuteOperationInfoCompanion::companion().serializer().read(
            *parameters, foundation::JsonReadMode::Lenient);
    } catch (...) {
        return Single<ResponseMessage>::just(failure(Failure::fromCurrentException()));
    }

    auto answer = Single<ResponseMessage>::create([this](const AnswerEmitter& emitter) {
        singleEmitterScan_ = emitter;
        printLine("#### Disposables.empty()");
    });
    const AnswerEmitter emitter = *singleEmitterScan_;
    void (NativeOperations::*run)(const AnswerEmitter&) = &NativeOperations::notImplemented;
    for (const auto& operation : operations()) {
        if (operation.typeOperation == info->typeOperation()) {
            run = operation.run;
            break;
        }
    }
    // An operation that fails answers its failure: the page hears why instead of waiting.
    try {
        (this->*run)(emitter);
    } catch (...) {
        emitter.onSuccess(failure(Failure::fromCurrentException()));
    }
    return answer;
}

template <class ToolScreen>
void NativeOperations::openToolScreen(const AnswerEmitter& emitter, bool overCurrentContext) {
    // Over the page where it shows now, which need not be the window it was made for; a page
    // no window holds has nowhere to show the tool, and hears so at once.
    ui::ViewController& page = screen_.alertPresenter();
    if (!page.holdingWindow()) {
        printLine("#### the page shows in no window: the tool does not open");
        emitter.onSuccess(failure("The page is not shown: the tool cannot open"));
        return;
    }
    auto tool = std::make_shared<ToolScreen>(*viewframe::createEmptyNSEncoder(), env_);
    tool->setParentController(page.shared_from_this());
    tool->setEmitter(emitter);
    if (overCurrentContext)
        tool->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
    // Refused when something is presented over the page already: the page hears why.
    if (!page.present(tool, true) && !emitter.isSettled()) {
        emitter.onSuccess(failure("Another screen shows over the page: the tool cannot open"));
    }
}

void NativeOperations::scanCode(const AnswerEmitter& emitter) {
    openToolScreen<toolscreens::QRScannerController>(emitter, true);
}

void NativeOperations::getProfilePicture(const AnswerEmitter& emitter) {
    printLine("#### IOS getProfilePicture");
    openToolScreen<toolscreens::GalleryAndCameraController>(emitter, false);
}

void NativeOperations::getResourceImage(const AnswerEmitter& emitter) {
    printLine("#### IOS getResourceImage 0");
    openToolScreen<toolscreens::ResourceImageController>(emitter, false);
    printLine("#### IOS getResourceImage 1");
}

void NativeOperations::getGeolocation(const AnswerEmitter& emitter) {
    printLine("#### IOS getGeolocation .... ");
    if (!location_.checkPermission()) {
        printLine("#### IOS getGeolocation----  ");
        emitter.onSuccess(failure("You do not have permission for geolocation"));
        return;
    }
    // A location service may say "authorised" before its first fix (GeoClue does as soon as
    // its client runs): without a fix yet the request waits for one, within a bound.
    if (requestLocation(emitter) && !emitter.isSettled()) awaitFix(emitter);
}

bool NativeOperations::requestLocation(const AnswerEmitter& emitter) {
    try {
        // The report answers the request that asked for it, whatever came after it: a later
        // request has an emitter of its own. Reports after the first are dropped.
        location_.passCallBack([emitter](const std::optional<std::string>& text) {
            if (!text || text->empty()) {
                printLine("#### IOS getGeolocation  No location found .... ");
                if (!emitter.isSettled()) emitter.onSuccess(failure("No location found"));
                return;
            }
            printLine("#### IOS getGeolocation .... isNOTNullOrEmpty");
            if (!emitter.isSettled()) emitter.onSuccess(success(*text));
        });
        location_.getLocation();
        return true;
    } catch (...) {
        const Failure error = Failure::fromCurrentException();
        printLine("#### IOS getGeolocation .... {}", platform::messageOf(error));
        emitter.onSuccess(failure(error));
        return false;
    }
}

// Looks for a fix once a second and asks again when there is one; at the bound the request is
// answered "No location found", as a report without a location would be.
void NativeOperations::awaitFix(const AnswerEmitter& emitter) {
    constexpr std::chrono::milliseconds kPoll{1000};
    const auto bound = platform::deviceSettings().locationFixTimeout;
    auto wait = std::make_shared<FixWait>();
    const std::weak_ptr<FixWait> weak = wait;
    const auto finish = [this, weak] {
        const auto done = weak.lock();
        if (!done) return;
        done->end();
        std::erase(fixWaits_, done);
    };
    wait->poll = env_->timers->schedule(
        std::min(kPoll, bound), true, false, [this, emitter, finish] {
            if (!emitter.isSettled() && env_->locationProvider->lastKnownLocation())
                requestLocation(emitter);
            if (emitter.isSettled()) finish();
        });
    wait->deadline = env_->timers->schedule(bound, false, false, [emitter, finish] {
        if (!emitter.isSettled()) {
            printLine("#### IOS getGeolocation  No location found .... ");
            emitter.onSuccess(failure("No location found"));
        }
        finish();
    });
    fixWaits_.push_back(std::move(wait));
}

void NativeOperations::getStatusPermissionGps(const AnswerEmitter& emitter) {
    printLine("#### IOS getStatusPermissionGps .... ");
    emitter.onSuccess(success(location_.checkPermission() ? "true" : "false"));
}

void NativeOperations::getContacts(const AnswerEmitter& emitter) {
    if (env_->contactStore->authorizationStatus() ==
        platform::ContactsAuthorizationStatus::denied) {
        printLine("Entrando a validación de permisos para contactos");
        alertToEncourageContactsAccessInitially();
    }
    const auto book =
        resourcedevice::ContactsFunctionalityService(env_->contactStore).readContacts();
    std::string result = contactsAnswer(book);
    printLine("#### *****getContacts===");
    // Names and numbers of the person's contacts stay out of the log.
    printLine("*****getContacts==={} entries", book.entryCount());
    emitter.onSuccess(success(std::move(result)));
}

void NativeOperations::setTextFieldProperties(const AnswerEmitter& emitter) {
    printLine("#### IOS setTextFieldProperties .... ");
    screen_.setTextFieldProperties();
    emitter.onSuccess(success(kStatusOk));
}

void NativeOperations::closeTextFieldKeyboard(const AnswerEmitter& emitter) {
    printLine("#### IOS closeTextFieldKeyboard .... ");
    screen_.closeTextFieldKeyboard();
    emitter.onSuccess(success(kStatusOk));
}

void NativeOperations::notImplemented(const AnswerEmitter& emitter) {
    printLine("#### Operation not implemented");
    emitter.onSuccess(failure("Operation not implemented"));
}

void NativeOperations::alertToEncourageContactsAccessInitially() {
    toolscreens::presentAccessAlert(screen_.alertPresenter(),
                                    "Se requiere acceso a los contactos!");
}

std::string NativeOperations::encodeString(std::string_view s) {
    return viewframe::encodeBase64(s);
}

namespace {

constexpr std::string_view kContactsAnswerHead = R"({"data":")";
constexpr std::string_view kContactsAnswerTail = R"("})";
constexpr std::string_view kEntrySeparator = ", ";
// How much of the list text is written before it is encoded.
constexpr std::size_t kListChunk = 4096;

// An entry's fixed parts, its keys written once: an entry is {"displayName":NAME,
// "mobileNumber":NUMBER}, as the JSON writer writes that object.
struct ContactEntryParts {
    std::string open = "{" + foundation::json::jsonString(resourcedevice::kDisplayNameKey) + ":";
    std::string middle =
        "," + foundation::json::jsonString(resourcedevice::kMobileNumberKey) + ":";
    std::size_t fixedSize = open.size() + 2 + middle.size() + 2 + 1;  // quotes and the brace
};

const ContactEntryParts& contactEntryParts() {
    static const ContactEntryParts parts;
    return parts;
}

// Writes the entry {"displayName": given name + " " + family name, "mobileNumber": number}.
void writeContactEntry(std::string& out, const platform::Contact& contact,
                       std::string_view number) {
    const ContactEntryParts& parts = contactEntryParts();
    out += parts.open;
    out += '"';
    foundation::json::appendEscaped(out, contact.givenName);
    out += ' ';
    foundation::json::appendEscaped(out, contact.familyName);
    out += '"';
    out += parts.middle;
    foundation::json::appendJsonString(out, number);
    out += '}';
}

// The size writeContactEntry gives the entry.
std::size_t contactEntrySize(const platform::Contact& contact, std::string_view number) {
    using foundation::json::escapedSize;
    return contactEntryParts().fixedSize + escapedSize(contact.givenName) + 1 +
           escapedSize(contact.familyName) + escapedSize(number);
}

}  // namespace

std::string NativeOperations::contactsAnswer(const resourcedevice::ContactBook& book) {
    std::size_t listSize = 2;  // "[" and "]"
    bool first = true;
    book.forEachContactEntry([&](const platform::Contact& contact, std::string_view number) {
        listSize += (first ? 0 : kEntrySeparator.size()) + contactEntrySize(contact, number);
        first = false;
    });
    std::string answer;
    answer.reserve(kContactsAnswerHead.size() + viewframe::base64Size(listSize) +
                   kContactsAnswerTail.size());
    answer = kContactsAnswerHead;
    viewframe::Base64Appender base64(answer);
    std::string chunk;
    chunk.reserve(2 * kListChunk);
    chunk = "[";
    first = true;
    book.forEachContactEntry([&](const platform::Contact& contact, std::string_view number) {
        if (!first) chunk += kEntrySeparator;
        first = false;
        writeContactEntry(chunk, contact, number);
        if (chunk.size() >= kListChunk) {
            base64.append(chunk);
            chunk.clear();
        }
    });
    chunk += "]";
    base64.append(chunk);
    base64.finish();
    answer += kContactsAnswerTail;
    return answer;
}

std::string NativeOperations::contactListText(
    const std::vector<resourcedevice::OrderedTextMap>& contacts) {
    std::size_t size = 2;
    for (const auto& map : contacts) {
        size += 4;  // braces and the ", " before the next
        for (const auto& [key, value] : map) size += key.size() + value.size() + 6;
    }
    std::string text;
    text.reserve(size);
    text += "[";
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        if (i != 0) text += ", ";
        foundation::json::JsonWriter writer(text);
        writer.beginObject();
        for (const auto& [key, value] : contacts[i]) {
            writer.key(key);
            writer.string(value);
        }
        writer.endObject();
    }
    text += "]";
    return text;
}

}  // namespace tarvo::minimalviewframe

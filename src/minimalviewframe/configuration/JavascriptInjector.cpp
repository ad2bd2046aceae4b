#include "minimalviewframe/configuration/JavascriptInjector.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/model/ios/IOSAddFavorites.hpp"
#include "minimalviewframe/model/ios/IOSAddRecent.hpp"
#include "minimalviewframe/model/ios/IOSAddTag.hpp"
#include "minimalviewframe/model/ios/IOSChangePassword.hpp"
#include "minimalviewframe/model/ios/IOSConfirmForgotPassword.hpp"
#include "minimalviewframe/model/ios/IOSCreateUser.hpp"
#include "minimalviewframe/model/ios/IOSCreateUserConfirmation.hpp"
#include "minimalviewframe/model/ios/IOSExternalValidation.hpp"
#include "minimalviewframe/model/ios/IOSForgotPassword.hpp"
#include "minimalviewframe/model/ios/IOSGenerateOTPT.hpp"
#include "minimalviewframe/model/ios/IOSGetFavorites.hpp"
#include "minimalviewframe/model/ios/IOSGetRecent.hpp"
#include "minimalviewframe/model/ios/IOSLogin.hpp"
#include "minimalviewframe/model/ios/IOSOpenLocation.hpp"
#include "minimalviewframe/model/ios/IOSOpenLocationInWaze.hpp"
#include "minimalviewframe/model/ios/IOSPayment.hpp"
#include "minimalviewframe/model/ios/IOSRemoveFavorites.hpp"
#include "minimalviewframe/model/ios/IOSRemoveRecent.hpp"
#include "minimalviewframe/model/ios/IOSSendVerificationCode.hpp"
#include "minimalviewframe/model/ios/IOSValidateOTPT.hpp"
#include "foundation/MadeFailure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using foundation::Failure;
using foundation::json::JsQuote;
using foundation::json::jsEscaped;
using platform::json;
using platform::printError;
using platform::printLine;
using platform::shown;
using platform::token;
using Factory = MinimalFactory;

// One value between the single quotes of a page call.
std::string pageArgument(std::string_view value) { return jsEscaped(value, JsQuote::Single); }

// The reason of a failure call: {"message":"<message>"}, the word null in place of none.
std::string failureObject(const Failure& failure) {
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("message");
    writer.string(failure.messageOrNull());
    writer.endObject();
    return out;
}

using Step = void (*)(JavascriptInjector&, const MinimalRequest&);
struct Operation {
    std::string_view name;
    Step step;
};

// The table's name of the operation a request was dispatched to: the library's own text, which
// lines show as it stands.
std::string_view operationName(const MinimalRequest& request);

// A parsing step: reads the envelope's arguments as `Args` and starts the operation with
// them; a failure of either is printed and answered in the page.
template <class Args, class Start>
void parsed(JavascriptInjector& injector, const MinimalRequest& request, Start start) {
    try {
        start(foundation::record::read<Args>(request.args));
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        printError("{}", failure);
        injector.executeReturnOperationFailed(request.operationId, failure, operationName(request));
    }
}

// The operations in the order their names are tried, each with its parsing step.
constexpr std::array<Operation, 29> kOperations = {{
    {"login",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSLogin>(j, r, [&](const IOSLogin& a) { j.login(a.user, a.password, r.operationId); });
     }},
    {"getUserInfo", [](JavascriptInjector& j, const MinimalRequest& r) { j.getUserInfo(r.operationId); }},
    {"createUser",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSCreateUser>(j, r, [&](const IOSCreateUser& a) {
             j.createUser(a.phoneNumber, a.password, r.operationId);
         });
     }},
    {"createUserConfirmation",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSCreateUserConfirmation>(j, r, [&](const IOSCreateUserConfirmation& a) {
             j.createUserConfirmation(a.username, a.confirmationCode, r.operationId);
         });
     }},
    {"changePassword",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSChangePassword>(j, r, [&](const IOSChangePassword& a) {
             j.changePassword(a.previousPassword, a.newPassword, r.operationId);
         });
     }},
    {"forgotPassword",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSForgotPassword>(j, r, [&](const IOSForgotPassword& a) {
             j.forgotPassword(a.user, a.question, a.answer, r.operationId);
         });
     }},
    {"confirmForgotPassword",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSConfirmForgotPassword>(j, r, [&](const IOSConfirmForgotPassword& a) {
             j.confirmForgotPassword(a.user, a.password, a.confirmationCode, r.operationId);
         });
     }},
    {"createProfile",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         printLine("#### JavascriptInjector processCreateProfileRequest {}", json(r.args));
         parsed<IOSCreateProfile>(j, r, [&](IOSCreateProfile a) {
             const JavascriptInjector::Text username = a.username;
             j.createProfile(std::move(a), r.operationId);
             printLine("#### JavascriptInjector processCreateProfileRequest username {}", username);
         });
     }},
    {"closeActivity", [](JavascriptInjector& j, const MinimalRequest& r) { j.closeActivity(r.operationId); }},
    {"payment",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSPayment>(j, r, [&](const IOSPayment& a) {
             j.payment(a.transactionId, a.amount, a.reference, a.refNumber, a.paymentConcept,
                       a.merchantId, r.operationId);
         });
     }},
    {"addMetadata",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSAddTag>(j, r, [&](const IOSAddTag& a) {
             j.addMetadata(a.key, a.tagJsonArrayString, r.operationId);
         });
     }},
    {"queryMetadata",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSAddTag>(j, r, [&](const IOSAddTag& a) { j.queryMetadata(a.key, r.operationId); });
     }},
    {"paymentService",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // The arguments are the host's payment data: shown only by their length.
         printLine("#### linea 683 processPaymentServiceRequest "
                   "MinimalRequest(functionName={}, args={}, operationId={})",
                   shown(operationName(r)), r.args, r.operationId);
         printLine("#### linea 683 processPaymentServiceRequest args {}", r.args);
         printLine("#### linea 683 processPaymentServiceRequest operationId {}", r.operationId);
         printLine("#### linea 683 processPaymentServiceRequest functionName {}",
                   shown(operationName(r)));
         printLine(" #### processPaymentServiceRequest {} ", r.args);
         j.paymentService(r.args, r.operationId);
     }},
    {"getQueryBalance",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // The arguments are checked but not used.
         parsed<IOSAddTag>(j, r, [&](const IOSAddTag&) { j.getQueryBalance("", "", r.operationId); });
     }},
    {"getProfile", [](JavascriptInjector& j, const MinimalRequest& r) { j.getProfile(r.operationId); }},
    {"sendVerificationCode",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSSendVerificationCode>(j, r, [&](const IOSSendVerificationCode& a) {
             j.sendVerificationCode(a.username, r.operationId);
         });
     }},
    {"getUserInfoComplete",
     [](JavascriptInjector& j, const MinimalRequest& r) { j.getUserInfoComplete(r.operationId); }},
    {"externalValidation",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSExternalValidation>(j, r, [&](const IOSExternalValidation& a) {
             j.externalValidation(a.configId, a.json, r.operationId);
         });
     }},
    {"executeViewFunctionality",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         j.executeViewFunctionality(r.args, r.operationId);
     }},
    {"generateOTPT",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSGenerateOTPT>(j, r, [&](const IOSGenerateOTPT& a) { j.generateOTPT(a.mdn, r.operationId); });
     }},
    {"validateOTPT",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSValidateOTPT>(j, r, [&](const IOSValidateOTPT& a) {
             j.validateOTPT(a.userName, a.otp, a.mdn, r.operationId);
         });
     }},
    {"addFavorites",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSAddFavorites>(j, r, [&](const IOSAddFavorites& a) {
             j.addFavorites(a.userId, a.idApp, a.data, a.id, r.operationId);
         });
     }},
    {"removeFavorites",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSRemoveFavorites>(j, r, [&](const IOSRemoveFavorites& a) {
             j.removeFavorites(a.userId, a.idApp, a.id, r.operationId);
         });
     }},
    {"getFavorites",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSGetFavorites>(j, r, [&](const IOSGetFavorites& a) {
             j.getFavorites(a.userId, a.idApp, a.limit, r.operationId);
         });
     }},
    {"addRecent",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSAddRecent>(j, r, [&](const IOSAddRecent& a) {
             j.addRecent(a.userId, a.idApp, a.data, a.id, r.operationId);
         });
     }},
    {"removeRecent",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSRemoveRecent>(j, r, [&](const IOSRemoveRecent& a) {
             j.removeRecent(a.userId, a.idApp, a.id, r.operationId);
         });
     }},
    {"getRecent",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSGetRecent>(j, r, [&](const IOSGetRecent& a) {
             j.getRecent(a.userId, a.idApp, a.limit, r.operationId);
         });
     }},
    {"openLocation",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSOpenLocation>(j, r, [&](const IOSOpenLocation& a) {
             j.openLocation(a.appName, a.originLatitude, a.originLongitude, a.destinationLatitude,
                            a.destinationLongitude, a.travelmode, r.operationId);
         });
     }},
    {"openLocationInWaze",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSOpenLocationInWaze>(j, r, [&](const IOSOpenLocationInWaze& a) {
             j.openLocationInWaze(a.latitude, a.longitude, a.navigate, a.zoom, r.operationId);
         });
     }},
}};

std::string_view operationName(const MinimalRequest& request) {
    for (const Operation& operation : kOperations)
        if (operation.name == request.functionName) return operation.name;
    return {};
}

}  // namespace

// The value and error handler of one operation started on the bus, bound to the page's
// operation id. They hold the injector weakly, and nothing thrown leaves them.
class JavascriptInjector::AnswerHandlers {
public:
    AnswerHandlers(std::weak_ptr<JavascriptInjector*> injector, std::string operationId,
                   const char* topic)
        : injector_(std::move(injector)), operationId_(std::move(operationId)), topic_(topic) {}

    void operator()(const bus::ResponseMessage& answer) const {
        deliver([&](JavascriptInjector& injector) {
            if (answer.isSuccess()) {
                injector.executeReturnOperationSuccess(operationId_, answer.result());
            } else {
                injector.executeReturnOperationFailed(operationId_, *answer.error(), topic_);
            }
        });
    }

    void operator()(const Failure& failure) const {
        deliver([&](JavascriptInjector& injector) {
            injector.executeReturnOperationFailed(operationId_, failure, topic_);
        });
    }

private:
    template <class Answer>
    void deliver(Answer answer) const {
        try {
            const auto injector = injector_.lock();
            if (!injector) {
                printLine("#### JavascriptInjector gone, answer of operation {} dropped",
                          operationId_);
                return;
            }
            answer(**injector);
        } catch (...) {
            printError("#### {}", Failure::fromCurrentException());
        }
    }

    std::weak_ptr<JavascriptInjector*> injector_;
    std::string operationId_;
    const char* topic_;
};

JavascriptInjector::JavascriptInjector(platform::WebView& webView,
                                       std::weak_ptr<platform::ui::ViewController> root,
                                       bool disableTopBar, Text path, Ports ports)
    : webView_(webView),
      root_(std::move(root)),
      disableTopBar_(disableTopBar),
      path_(std::move(path)),
      ports_(std::move(ports)),
      self_(std::make_shared<JavascriptInjector*>(this)) {
    if (!ports_.navigator) ports_.navigator = std::make_shared<ViewControllerNavigator>();
}

JavascriptInjector::~JavascriptInjector() = default;

void JavascriptInjector::stopAnswering() {
    // The pending answers hold the old handle weakly and find it gone.
    self_ = std::make_shared<JavascriptInjector*>(this);
}

// --- page calls ---

bool JavascriptInjector::goBackMicroAppAction() {
    printLine("#### JavascriptInjector goBackMicroAppAction");
    webView_.evaluateJavaScript("goBackAction()");
    return true;
}

void JavascriptInjector::appLoadFinish(const std::string& body) {
    // What the page reports and the host's start path are outside text: both hidden.
    printLine("appLoadFinish ejecutado {} -- {}", body, path_);
    if (!path_) return;
    // An object literal whose one property holds the path as a string.
    webView_.evaluateJavaScript("redirect({\"key\":\"" + jsEscaped(*path_, JsQuote::Double) +
                                "\"})");
}

bool JavascriptInjector::executeReturnOperationSuccess(const std::string& operationId,
                                                       const std::string& result) {
    printLine("#### executeReturnOperationSuccess ****#### executeReturnOperationSuccess  {}",
              json(result));
    webView_.evaluateJavaScript("executeReturnOperationSuccess('" + pageArgument(operationId) + "','" +
                                pageArgument(result) + "')");
    return true;
}

void JavascriptInjector::executeReturnOperationSuccess(const std::string& operationId,
                                                       const Text& result) {
    executeReturnOperationSuccess(operationId, result.value_or("null"));
}

void JavascriptInjector::executeReturnOperationFailed(const std::string& operationId,
                                                      const Failure& failure,
                                                      std::string_view operation) {
    printError("#### executeReturnOperationFailed **** {} {}", shown(operation), failure);
    webView_.evaluateJavaScript("executeReturnOperationFailed('" + pageArgument(operationId) + "','" +
                                pageArgument(failureObject(failure)) + "');");
}

bool JavascriptInjector::nativeToJs(const std::string& eventName, const std::string& payload) {
    if (eventName.empty() || payload.empty()) {
        printLine("#### IOS :::: nativeToJs  eventName isNullOrEmpty");
        printLine("#### IOS :::: nativeToJs  payload isNullOrEmpty");
        return false;
    }
    printLine("#### IOS #### nativeToJs 2 eventName... {}", token(eventName));
    printLine("#### IOS #### nativeToJs 2 payload... {}", json(payload));
    webView_.evaluateJavaScript("javascript:_onEvent_('" + pageArgument(eventName) + "', '" +
                                pageArgument(payload) + "');");
    return true;
}

bool JavascriptInjector::nativeToJs(const std::string& text) {
    printLine("#### nativeToJs **** {}", json(text));
    webView_.evaluateJavaScript("nativeToJavascript('" + pageArgument(text) + "')");
    return true;
}

void JavascriptInjector::jsToNative(const std::string& text) {
    printLine("#### jsToNative **** {}", json(text));
    webView_.evaluateJavaScript("nativeToJavascript('" + pageArgument(text) + "')");
}

void JavascriptInjector::getpaymentServicesConfig(const std::string& operationId,
                                                  const Text& dataPayment) {
    printLine("--- getpaymentServicesConfig IOS---");
    // The host's payment data is shown only by its length, here and in the answer's line.
    printLine("#### getpaymentServicesConfig IOS {}", dataPayment);
    if (!dataPayment || dataPayment->empty()) {
        executeReturnOperationFailed(operationId, Failure(R"({"msg":"404"})"),
                                     "getpaymentServicesConfig");
        return;
    }
    std::string data;
    foundation::json::JsonWriter writer(data);
    writer.beginObject();
    writer.key("data");
    writer.string(*dataPayment);
    writer.endObject();
    executeReturnOperationSuccess(operationId, data);
}

// --- dispatch ---

std::vector<std::string_view> JavascriptInjector::operationNames() {
    std::vector<std::string_view> names;
    names.reserve(kOperations.size());
    for (const Operation& operation : kOperations) names.push_back(operation.name);
    return names;
}

void JavascriptInjector::manager(const std::string& body) {
    const auto request = foundation::record::read<MinimalRequest>(body);
    for (const Operation& operation : kOperations) {
        if (operation.name == request.functionName) {
            operation.step(*this, request);
            return;
        }
    }
    printError("La funcion '{}' no esta soportada", token(request.functionName));
    throw foundation::madeFailure("Failure", "La funcion '{}' no esta soportada",
                                  token(request.functionName));
}

void JavascriptInjector::busOperation(Banner banner, const char* topic,
                                      const std::string& operationId,
                                      const std::function<MinimalFactory::Answer()>& publish) {
    if (!banner.words().empty()) printLine(banner);
    try {
        const AnswerHandlers handlers(self_, operationId, topic);
        publish().subscribe(handlers, handlers);
    } catch (...) {
        executeReturnOperationFailed(operationId, Failure::fromCurrentException(), topic);
    }
}

void JavascriptInjector::mapOperation(Banner banner, const char* operation,
                                      const std::string& operationId,
                                      const std::function<bool(MapDirections&)>& open) {
    printLine(banner);
    try {
        if (!ports_.mapDirections) throw Failure("No map directions on this screen");
        const bool opened = open(*ports_.mapDirections);
        executeReturnOperationSuccess(
            operationId, std::string(opened ? R"({"status":"OK"})" : R"({"status":"ERROR"})"));
    } catch (...) {
        executeReturnOperationFailed(operationId, Failure::fromCurrentException(), operation);
    }
}

// --- operations ---

void JavascriptInjector::login(const std::string& user, const std::string& password,
                               const std::string& operationId) {
    busOperation("---login nativo en IOS---", "login", operationId,
                 [&] { return Factory::login(user, password); });
}

void JavascriptInjector::getUserInfo(const std::string& operationId) {
    busOperation("---getUserInfo nativo---", "getUserInfo", operationId,
                 [] { return Factory::getUserInfo(); });
}

void JavascriptInjector::createUser(const std::string& phoneNumber, const std::string& password,
                                    const std::string& operationId) {
    busOperation("---createUser nativo---", "createUser", operationId,
                 [&] { return Factory::createUser(phoneNumber, password); });
}

void JavascriptInjector::createUserConfirmation(const std::string& username,
                                                const std::string& confirmationCode,
                                                const std::string& operationId) {
    busOperation("---createUser nativo---", "createUser", operationId,
                 [&] { return Factory::createUserConfirmation(username, confirmationCode); });
}

void JavascriptInjector::changePassword(const std::string& previousPassword,
                                        const std::string& newPassword,
                                        const std::string& operationId) {
    busOperation("---changePassword nativo---", "changePassword", operationId,
                 [&] { return Factory::changePassword(previousPassword, newPassword); });
}

void JavascriptInjector::forgotPassword(const std::string& user, const Text& question,
                                        const Text& answer, const std::string& operationId) {
    busOperation("---forgotPassword nativo---", "forgotPassword", operationId,
                 [&] { return Factory::forgotPassword(user, question, answer); });
}

void JavascriptInjector::confirmForgotPassword(const std::string& user,
                                               const std::string& password,
                                               const std::string& confirmationCode,
                                               const std::string& operationId) {
    busOperation("---confirmForgotPassword nativo---", "confirmForgotPassword", operationId,
                 [&] { return Factory::confirmForgotPassword(user, password, confirmationCode); });
}

void JavascriptInjector::createProfile(IOSCreateProfile profile, const std::string& operationId) {
    printLine("---createProfile nativo---");
    printLine("birthDate:{}", profile.birthDate);
    // The factory refuses a birth date that is no whole number before publishing anything, so
    // the page gets that one failure call and no second answer.
    busOperation("", "createProfile", operationId,
                 [&] { return Factory::createProfile(std::move(profile)); });
}

void JavascriptInjector::closeActivity(const std::string& operationId) {
    printLine("---closeActivity nativo---");
    printLine("Se va a cerrar el activity:{}", operationId);
    executeReturnOperationSuccess(operationId, std::string("OK"));
    try {
        const auto root = root_.lock();
        if (!root) {
            printLine("#### uiViewController is null");
        } else if (disableTopBar_) {
            ports_.navigator->dismiss(*root);
            printLine("---closeActivity con dismiss ...");
        } else {
            ports_.navigator->popToRoot(*root);
            printLine("---closeActivity con popToRoot ...");
        }
    } catch (...) {
        printError("#### {}", Failure::fromCurrentException());
    }
    if (!ports_.screenClosed) return;
    try {
        ports_.screenClosed();
    } catch (...) {
        printError("#### {}", Failure::fromCurrentException());
    }
}

void JavascriptInjector::payment(const std::string& transactionId, const std::string& amount,
                                 const Text& reference, const Text& refNumber,
                                 const Text& paymentConcept, const std::string& merchantId,
                                 const std::string& operationId) {
    busOperation("---payment nativo---", "payment", operationId, [&] {
        return Factory::payment(transactionId, amount, reference, refNumber, paymentConcept,
                                merchantId);
    });
}

void JavascriptInjector::addMetadata(const std::string& key, const std::string& tagJsonArrayString,
                                     const std::string& operationId) {
    busOperation("---addTag nativo---", "addMetadataToProfile", operationId,
                 [&] { return Factory::addMetadata(key, tagJsonArrayString); });
}

void JavascriptInjector::queryMetadata(const Text& key, const std::string& operationId) {
    busOperation("---queryMetadata nativo---", "queryMetadataFromProfile", operationId,
                 [&] { return Factory::queryMetadata(key); });
}

void JavascriptInjector::paymentService(const std::string& args, const std::string& operationId) {
    busOperation("---paymentService nativo---", "PAYMENT_SERVICE", operationId,
                 [&] { return Factory::paymentService(args, operationId); });
}

void JavascriptInjector::getQueryBalance(const std::string& first, const std::string& second,
                                         const std::string& operationId) {
    printLine("---getQueryBalance nativo---");
    printLine("+++++++++datos que vienen++++++++++++");
    printLine("{}", first);
    printLine("{}", second);
    printLine("{}", operationId);
    printLine("+++++++++fin datos que vienen++++++++++++");
    executeReturnOperationSuccess(operationId, std::string(R"({"status":"Ok"})"));
}

void JavascriptInjector::getProfile(const std::string& operationId) {
    busOperation("---getProfile nativo---", "getProfile", operationId,
                 [] { return Factory::getProfile(); });
}

void JavascriptInjector::sendVerificationCode(const std::string& username,
                                              const std::string& operationId) {
    busOperation("---sendVerificationCode nativo---", "sendVerificationCode", operationId,
                 [&] { return Factory::sendVerificationCode(username); });
}

void JavascriptInjector::getUserInfoComplete(const std::string& operationId) {
    busOperation("---getUserInfoComplete nativo---", "getUserInfoComplete", operationId,
                 [] { return Factory::getUserInfoComplete(); });
}

void JavascriptInjector::externalValidation(const Text& configId, const Text& json,
                                            const std::string& operationId) {
    busOperation("---externalValidation nativo---", "externalValidation", operationId,
                 [&] { return Factory::externalValidation(configId, json); });
}

void JavascriptInjector::executeViewFunctionality(const std::string& args,
                                                  const std::string& operationId) {
    busOperation("---executeViewFunctionality---", "EXECUTE_Minimal_View", operationId,
                 [&] { return Factory::executeViewFunctionality(args); });
}

void JavascriptInjector::generateOTPT(const std::string& mdn, const std::string& operationId) {
    busOperation("---generateOTPT nativo---", "generateOTPT", operationId,
                 [&] { return Factory::generateOTPT(mdn); });
}

void JavascriptInjector::validateOTPT(const std::string& userName, const std::string& otp,
                                      const std::string& mdn, const std::string& operationId) {
    busOperation("---validateOTPT nativo---", "validateOTPT", operationId,
                 [&] { return Factory::validateOTPT(mdn, otp, userName); });
}

void JavascriptInjector::addFavorites(const std::string& userId, const std::string& idApp,
                                      const std::string& data, const std::string& id,
                                      const std::string& operationId) {
    busOperation("---addFavorites nativo---", "ADD_FAVORITES", operationId,
                 [&] { return Factory::addFavorites(userId, idApp, data, id); });
}

void JavascriptInjector::removeFavorites(const std::string& userId, const std::string& idApp,
                                         const std::string& id, const std::string& operationId) {
    busOperation("---removeFavorites nativo---", "REMOVE_FAVORITES", operationId,
                 [&] { return Factory::removeFavorites(userId, idApp, id); });
}

void JavascriptInjector::getFavorites(const std::string& userId, const std::string& idApp,
                                      std::int32_t limit, const std::string& operationId) {
    busOperation("---getFavorites nativo---", "GET_FAVORITES", operationId,
                 [&] { return Factory::getFavorites(userId, idApp, limit); });
}

void JavascriptInjector::addRecent(const std::string& userId, const std::string& idApp,
                                   const std::string& data, const std::string& id,
                                   const std::string& operationId) {
    busOperation("---addRecent nativo---", "ADD_RECENT", operationId,
                 [&] { return Factory::addRecent(userId, idApp, data, id); });
}

void JavascriptInjector::removeRecent(const std::string& userId, const std::string& idApp,
                                      const std::string& id, const std::string& operationId) {
    busOperation("---removeRecent nativo---", "REMOVE_RECENT", operationId,
                 [&] { return Factory::removeRecent(userId, idApp, id); });
}

void JavascriptInjector::getRecent(const std::string& userId, const std::string& idApp,
                                   std::int32_t limit, const std::string& operationId) {
    busOperation("---getRecent nativo---", "GET_RECENT", operationId,
                 [&] { return Factory::getRecent(userId, idApp, limit); });
}

void JavascriptInjector::openLocation(const std::string& appName,
                                      const std::string& originLatitude,
                                      const std::string& originLongitude,
                                      const std::string& destinationLatitude,
                                      const std::string& destinationLongitude,
                                      const Text& travelmode, const std::string& operationId) {
    mapOperation("---openLocation nativo---", "openLocation", operationId,
                 [&](MapDirections& directions) {
                     return directions.openLocation(appName, originLatitude, originLongitude,
                                                    destinationLatitude, destinationLongitude,
                                                    travelmode);
                 });
}

void JavascriptInjector::openLocationInWaze(const std::string& latitude,
                                            const std::string& longitude, const Text& navigate,
                                            std::int32_t zoom, const std::string& operationId) {
    mapOperation("---openLocationInWaze nativo---", "openLocationInWaze", operationId,
                 [&](MapDirections& directions) {
                     return directions.openLocationInWaze(latitude, longitude, navigate, zoom);
                 });
}

}  // namespace tarvo::minimalviewframe

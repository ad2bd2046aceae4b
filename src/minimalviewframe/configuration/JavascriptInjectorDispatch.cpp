// The page's operations in the order `manager` tries their names, each with the step that reads
// its arguments and starts it.
#include "minimalviewframe/configuration/JavascriptInjector.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "foundation/MadeFailure.hpp"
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
#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using foundation::Failure;
using platform::json;
using platform::printError;
using platform::printLine;
using platform::shown;
using platform::token;

using Step = void (*)(JavascriptInjector&, const MinimalRequest&);
// Ties a page-visible name to the code that serves it. Both members have defaults, so the size
// given to kOperations has to equal the number of entries: a missing entry would leave an empty
// name with a null step, and a request with an empty functionName would match it and call through
// null. Because `step` is a plain function pointer, the lambdas in the table can't capture
// anything and take the injector and request as parameters.
struct Operation {
    // Compared whole and case-sensitively with functionName, so "Login" does not find "login".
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
    // The try covers both the reading and the start, so an exception thrown synchronously by the
    // operation gets the same answer as malformed arguments. Failures that arrive later, after
    // `start` has returned, don't pass through here.
    try {
        // The record read here is a temporary that lives until `start` returns. Start functions
        // that take it by reference may use its fields only during that call.
        start(foundation::record::read<Args>(request.args));
    } catch (...) {
        // Has to be called inside the handler, since it works from the exception currently being
        // handled.
        const Failure failure = Failure::fromCurrentException();
        printError("{}", failure);
        // The answer carries the request's own operationId, and the exception ends here. To
        // `manager` a step that failed this way looks like one that returned normally.
        injector.executeReturnOperationFailed(request.operationId, failure);
    }
}

// The operations in the order their names are tried, each with its parsing step.
constexpr std::array<Operation, 29> kOperations = {{
    {"login",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // The inner lambda captures `j` and `r` by reference, which holds because `parsed` calls
         // it before returning. The other parsed entries rely on the same thing.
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
         // This reads its own argument type, with a confirmation code in place of createUser's
         // password, although the factory later fills the same request type for both.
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
         // Printed before the arguments are parsed, so the line appears even when reading them
         // fails.
         printLine("#### JavascriptInjector processCreateProfileRequest {}", json(r.args));
         // The record is taken by value, unlike in the other entries, so that it can be moved on
         // into createProfile instead of being copied again.
         parsed<IOSCreateProfile>(j, r, [&](IOSCreateProfile a) {
             // Copied before the move below, because the content of a moved-from record can't be
             // relied on when the last line prints the name.
             const JavascriptInjector::Text username = a.username;
             j.createProfile(std::move(a), r.operationId);
             // Reached only if createProfile returned without throwing; otherwise `parsed` has
             // already taken over with the failure answer.
             printLine("#### JavascriptInjector processCreateProfileRequest username {}", username);
         });
     }},
    {"closeActivity", [](JavascriptInjector& j, const MinimalRequest& r) { j.closeActivity(r.operationId); }},
    {"payment",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // The six payment values go on in the order the injector's method declares. Several
         // neighbours share a type, so a swapped pair would still compile.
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
         // Reads the same argument type as addMetadata but passes on the key alone; the tag text
         // is dropped here.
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
         // The arguments go on as the unparsed text the page sent. This entry doesn't go through
         // `parsed`, so an exception that leaves paymentService also leaves `manager` and is not
         // answered at this point.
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
         // The `json` field is handed on as text and is not parsed in this step.
         parsed<IOSExternalValidation>(j, r, [&](const IOSExternalValidation& a) {
             j.externalValidation(a.configId, a.json, r.operationId);
         });
     }},
    {"executeViewFunctionality",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // As with paymentService, the raw argument text is forwarded without `parsed`, so nothing
         // here turns an exception into an answer for the page.
         j.executeViewFunctionality(r.args, r.operationId);
     }},
    {"generateOTPT",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         parsed<IOSGenerateOTPT>(j, r, [&](const IOSGenerateOTPT& a) { j.generateOTPT(a.mdn, r.operationId); });
     }},
    {"validateOTPT",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // The order here is user name, code, mdn, whereas the factory takes mdn first; the
         // injector's validateOTPT does the reordering. All three are strings, so the compiler
         // won't notice a mix-up.
         parsed<IOSValidateOTPT>(j, r, [&](const IOSValidateOTPT& a) {
             j.validateOTPT(a.userName, a.otp, a.mdn, r.operationId);
         });
     }},
    {"addFavorites",
     [](JavascriptInjector& j, const MinimalRequest& r) {
         // Four strings in a row: user, app, data, id. removeFavorites takes the same ones without
         // the data, and the addRecent and removeRecent entries mirror this pair.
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
         // The limit is passed on exactly as read, with no range check in this step.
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
         // The coordinates travel as text, origin before destination and latitude before longitude
         // in each pair. Since all four have the same type, only the order keeps them apart.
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

// Looks the name up again instead of returning functionName, so the result views the table's
// literal and stays valid after the request is gone. It is declared ahead of the table because the
// paymentService step calls it, and defined after it because it loops over it.
std::string_view operationName(const MinimalRequest& request) {
    for (const Operation& operation : kOperations)
        if (operation.name == request.functionName) return operation.name;
    // No entry matched. The steps don't meet this case, since `manager` reaches a step only after
    // finding the same name in the table.
    return {};
}

}  // namespace

// --- dispatch ---

std::vector<std::string_view> JavascriptInjector::operationNames() {
    // The views point at the table's string literals, so callers may keep them for the life of the
    // program. They come out in table order.
    std::vector<std::string_view> names;
    names.reserve(kOperations.size());
    for (const Operation& operation : kOperations) names.push_back(operation.name);
    return names;
}

// Takes the document the web view shows at the moment of the call as the one that asked. A caller
// that already knows the asking document uses the other overload.
void JavascriptInjector::manager(const std::string& body) {
    manager(body, viewframe::AskingDocument::shown(webView_));
}

void JavascriptInjector::manager(const std::string& body, viewframe::AskingDocument asked) {
    // This has to be a named local: it then lasts until `manager` is left, whether by return or by
    // exception, and so spans the whole synchronous part of the step. An unnamed temporary would
    // end on this line.
    const Asking asking(*this, asked);
    // A body that can't be read throws out of `manager`. At that point there is no operationId yet
    // under which the page could be answered.
    const auto request = foundation::record::read<MinimalRequest>(body);
    for (const Operation& operation : kOperations) {
        if (operation.name == request.functionName) {
            // `request` is a local of this function and the step gets it by reference, so work
            // that continues after `manager` returns needs its own copies of the arguments and the
            // operationId.
            operation.step(*this, request);
            return;
        }
    }
    // An unknown name is both printed and thrown. This function sends the page no answer for it,
    // so the reaction is left to whoever called `manager`. The name comes from the page and is
    // therefore passed through `token`, not printed directly.
    printError("La funcion '{}' no esta soportada", token(request.functionName));
    throw foundation::madeFailure("Failure", "La funcion '{}' no esta soportada",
                                  token(request.functionName));
}

}  // namespace tarvo::minimalviewframe

// The minimal bridge's 29 operations over a fake bus and a headless web view: what each
// publishes, and the exact script the page is given for a success, an error answer, arguments
// that cannot be read and a topic nobody serves.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MinimalWorld.hpp"

namespace tarvo::minimalviewframe::testing {
namespace {

// One operation: its page name and arguments, and either its topic with the request it
// publishes or, for a native one, the script it answers with.
struct Row {
    // The name put in the page's envelope. It can differ from the topic: addMetadata publishes on
    // addMetadataToProfile.
    const char* name;
    std::string args;
    // True when the operation decodes its arguments, so `{"zz":null}` must end in the read
    // failure. The other rows do not: getUserInfo ignores its text, paymentService forwards it
    // untouched.
    bool readsArgs;
    const char* topic;  // null for a native operation
    // The request's text form without its topic; compared in Success mode alone and left empty for
    // native rows.
    std::string published;
    // The answer of a native row, the same in each mode unless its arguments are decoded and
    // cannot be read; empty for rows with a topic.
    std::string nativeScript;
};

// A result holding a single quote, and a reason holding double quotes: both must stay inside
// their literals.
const std::string kResult = R"({"ok":"it's"})";
const std::string kReason = R"(No "quoted" reason)";
// The page's literal is delimited by single quotes, so the one in `it's` arrives as `\'` while the
// double quotes stay as they are. Unlike the error script this one ends without a semicolon, and
// the comparison is exact.
const std::string kSuccessScript = R"(executeReturnOperationSuccess('op-7','{"ok":"it\'s"}'))";
// Two escapes are stacked: JSON turns `"` into `\"`, then the script literal doubles the backslash
// to `\\"`. Evaluating the literal takes one layer off and leaves valid JSON; with a single
// backslash the page would get a bare quote that ends the message early.
const std::string kErrorScript =
    R"(executeReturnOperationFailed('op-7','{"message":"No \\"quoted\\" reason"}');)";
// Well-formed JSON whose only key is unknown to the operations that decode arguments, so they fail
// on the key and not on the syntax.
const std::string kUnreadable = R"({"zz":null})";
// The position is a zero-based offset into kUnreadable: its 11 characters end with the brace at
// 10, so the unknown key is reported once its value has been passed.
const std::string kReadFailureScript =
    R"(executeReturnOperationFailed('op-7','{"message":"Invalid JSON at 10: Encountered an unknown key zz"}');)";

// The topic is spliced in without escaping, which works because the topics in the table hold only
// letters and underscores.
std::string unservedScript(const std::string& topic) {
    return R"(executeReturnOperationFailed('op-7','{"message":"No topic is registered under key: )" +
           topic + R"("}');)";
}

// Parameters go in as they are, so the text `null` stands for absent parameters while an empty
// string gives `parameters=)`; the two stay distinguishable.
std::string req(const char* id, const std::string& parameters) {
    return std::string("RequestMessage(id=") + id + ", headers=null, parameters=" + parameters + ")";
}

// Built on the first call and handed out by reference to both tests. The order of the rows
// matters, because the banner test expects its lines in the same sequence.
const std::vector<Row>& rows() {
    // Opens the createUser record with the four fields that neither of its two operations fills.
    // It ends in a comma, so another field must follow, and it has to be initialised before `all`,
    // which uses it.
    static const std::string kNoUser =
        R"("name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)";
    // Several rows pin a conversion as well as a name: forgotPassword sends the page's phoneNumber
    // as username, createProfile turns the text "-5" into the number -5, getFavorites without a
    // limit sends 0, and validateOTPT reorders its keys.
    static const std::vector<Row> all = {
        {"login", R"({"user":"ana","password":"Pw-secret-1"})", true, "login",
         req("1", R"({"username":"ana","password":"Pw-secret-1","device":null})"), ""},
        {"getUserInfo", "not json at all", false, "getUserInfo", req("2", "null"), ""},
        {"createUser", R"({"phoneNumber":"5512345678","password":"Pw-secret-1"})", true,
         "createUser",
         req("7", "{" + kNoUser +
                      R"("phoneNumber":"5512345678","device":null,"password":"Pw-secret-1","username":null,"confirmationCode":null})"),
         ""},
        {"createUserConfirmation", R"({"username":"ana","confirmationCode":"Code-5521"})", true,
         "createUser",
         req("7", "{" + kNoUser +
                      R"("phoneNumber":null,"device":null,"password":null,"username":"ana","confirmationCode":"Code-5521"})"),
         ""},
        {"changePassword", R"({"previousPassword":"Pw-secret-1","newPassword":"Pw-secret-2"})",
         true, "changePassword",
         req("4", R"({"previousPassword":"Pw-secret-1","newPassword":"Pw-secret-2","device":null})"),
         ""},
        {"forgotPassword", R"({"phoneNumber":"ana"})", true, "forgotPassword",
         req("5", R"({"username":"ana","question":null,"answer":null})"), ""},
        {"confirmForgotPassword",
         R"({"user":"ana","password":"Pw-secret-2","confirmationCode":"Code-5521"})", true,
         "confirmForgotPassword",
         req("6", R"({"username":"ana","password":"Pw-secret-2","confirmationCode":"Code-5521"})"),
         ""},
        {"createProfile", R"({"username":"ana","birthDate":"-5","terms":true})", true,
         "createProfile",
         req("8",
             R"({"username":"ana","mothersName":null,"name":null,"secondName":null,"fathersName":null,)"
             R"("genderKey":null,"gendervalue":null,"RFC":null,"CURP":null,"INE":null,"street":null,)"
             R"("externalNumber":null,"internalNumber":null,"neighborhoodId":null,"neighborhood":null,)"
             R"("cityId":null,"city":null,"postalCode":null,"stateId":null,"state":null,"country":null,)"
             R"("birthDate":-5,"birthPlaceId":null,"birthPlace":null,"terms":true,"email":null,)"
             R"("msisdn":null,"device":null,"sivlanId":null,"alias":null,"profileImage":null,)"
             R"("question":null,"answer":null})"),
         ""},
        {"closeActivity", "not json at all", false, nullptr, "",
         "executeReturnOperationSuccess('op-7','OK')"},
        {"payment", R"({"transactionId":"t1","amount":"10.5","concept":"c","merchantId":"m"})",
         true, "payment",
         req("8",
             R"({"transactionId":"t1","amount":"10.5","reference":null,"refNumber":null,"concept":"c","merchantId":"m"})"),
         ""},
        {"addMetadata", R"({"key":"k","tagJsonArrayString":"[\"a\"]"})", true,
         "addMetadataToProfile", req("8", R"({"key":"k","value":"[\"a\"]"})"), ""},
        {"queryMetadata", R"({"key":"k","tagJsonArrayString":""})", true,
         "queryMetadataFromProfile", req("8", R"({"key":"k"})"), ""},
        {"paymentService", "not json 'at' all", false, "PAYMENT_SERVICE",
         req("8", "not json 'at' all"), ""},
        {"getQueryBalance", R"({"key":"k","tagJsonArrayString":"[]"})", true, nullptr, "",
         R"(executeReturnOperationSuccess('op-7','{"status":"Ok"}'))"},
        {"getProfile", "", false, "getProfile", req("2", "null"), ""},
        {"sendVerificationCode", R"({"username":"ana"})", true, "sendVerificationCode",
         req("8", R"({"username":"ana"})"), ""},
        {"getUserInfoComplete", "[]", false, "getUserInfoComplete", req("10", "null"), ""},
        {"externalValidation", R"({"configId":"c1","json":"{}"})", true, "externalValidation",
         req("11", R"({"configId":"c1","json":"{}"})"), ""},
        {"executeViewFunctionality", "", false, "EXECUTE_Minimal_View", req("11", ""), ""},
        {"generateOTPT", R"({"mdn":"5512345678"})", true, "generateOTPT",
         req("13", R"({"mdn":"5512345678"})"), ""},
        {"validateOTPT", R"({"userName":"ana","otp":"Otp-7364","mdn":"5512345678"})", true,
         "validateOTPT", req("14", R"({"mdn":"5512345678","otp":"Otp-7364","userName":"ana"})"),
         ""},
        {"addFavorites", R"({"userId":"u","idApp":"a","data":"{}","id":"f1"})", true,
         "ADD_FAVORITES", req("15", R"({"userId":"u","idApp":"a","data":"{}","id":"f1"})"), ""},
        {"removeFavorites", R"({"userId":"u","idApp":"a","id":"f1"})", true, "REMOVE_FAVORITES",
         req("16", R"({"userId":"u","idApp":"a","id":"f1"})"), ""},
        {"getFavorites", R"({"userId":"u","idApp":"a"})", true, "GET_FAVORITES",
         req("17", R"({"userId":"u","idApp":"a","limit":0})"), ""},
        {"addRecent", R"({"userId":"u","idApp":"a","data":"d","id":"r1"})", true, "ADD_RECENT",
         req("18", R"({"userId":"u","idApp":"a","data":"d","id":"r1"})"), ""},
        {"removeRecent", R"({"userId":"u","idApp":"a","id":"r1"})", true, "REMOVE_RECENT",
         req("19", R"({"userId":"u","idApp":"a","id":"r1"})"), ""},
        {"getRecent", R"({"userId":"u","idApp":"a","limit":3})", true, "GET_RECENT",
         req("20", R"({"userId":"u","idApp":"a","limit":3})"), ""},
        {"openLocation",
         R"({"appName":"MAPS","originLatitude":"19.4","originLongitude":"-99.1",)"
         R"("destinationLatitude":"19.5","destinationLongitude":"-99.2","travelmode":null})",
         true, nullptr, "", R"(executeReturnOperationSuccess('op-7','{"status":"OK"}'))"},
        {"openLocationInWaze", R"({"latitude":"19.4","longitude":"-99.1","navigate":"yes","zoom":5})",
         true, nullptr, "", R"(executeReturnOperationSuccess('op-7','{"status":"OK"}'))"},
    };
    return all;
}

// ReadFailure and Unserved both leave the topics without a handler and differ in the arguments
// sent. A failing trace shows the mode as its number, from 0 for Success to 3 for Unserved.
enum class Mode { Success, ErrorAnswer, ReadFailure, Unserved };

// The order of the checks matters. A read failure comes first, for native rows too, so
// getQueryBalance gives it in that mode; closeActivity decodes nothing and answers OK in all four.
std::string expectedScript(const Row& row, Mode mode) {
    if (mode == Mode::ReadFailure && row.readsArgs) return kReadFailureScript;
    if (!row.topic) return row.nativeScript;
    switch (mode) {
        case Mode::Success: return kSuccessScript;
        case Mode::ErrorAnswer: return kErrorScript;
        // Besides Unserved this covers ReadFailure for rows that do not decode their arguments:
        // getUserInfo goes on to publish, finds no handler and reports the missing topic.
        default: return unservedScript(row.topic);
    }
}

TEST(MinimalBridgeOperations, EveryOperationPublishesItsRequestAndAnswersThePageOnce) {
    ASSERT_EQ(rows().size(), 29u);
    for (const Mode mode : {Mode::Success, Mode::ErrorAnswer, Mode::ReadFailure, Mode::Unserved}) {
        // Each mode needs a bus without the previous mode's handlers; those of Success would
        // otherwise answer in Unserved.
        onFreshBus([mode] {
            MinimalWorld world;
            if (mode == Mode::Success || mode == Mode::ErrorAnswer) {
                // createUser is the topic of two rows, so the set makes sure it is served once.
                std::set<std::string> served;
                for (const Row& row : rows()) {
                    if (row.topic && served.insert(row.topic).second) {
                        world.serve(row.topic, mode == Mode::Success
                                                   ? MinimalWorld::answering(kResult)
                                                   : MinimalWorld::answering(std::nullopt, kReason));
                    }
                }
            }
            for (const Row& row : rows()) {
                SCOPED_TRACE(std::string(row.name) + " mode " + std::to_string(int(mode)));
                // Emptied for each row, so that the comparison with a one-line list below also
                // rules out a second publish.
                world.requests.clear();
                // Scripts pile up in one world across the rows; the count taken before the post
                // shows that this row added exactly one.
                const auto before = world.heard().size();
                const auto args = mode == Mode::ReadFailure ? kUnreadable : row.args;
                // The post returns nothing even when the operation fails; the outcome is looked
                // for among the scripts.
                EXPECT_EQ(world.post(MinimalWorld::envelope(row.name, args)), std::nullopt);
                // A mismatch returns from the lambda and so skips the remaining rows of this mode,
                // but not the modes after it.
                ASSERT_EQ(world.heard().size(), before + 1);
                EXPECT_EQ(world.heard().back(), expectedScript(row, mode));
                // For getUserInfo the one line is `getUserInfo RequestMessage(id=2, headers=null,
                // parameters=null)`. Native rows have no topic to compare.
                if (mode == Mode::Success && row.topic) {
                    EXPECT_EQ(world.requests, Lines{std::string(row.topic) + " " + row.published});
                }
            }
        });
    }
}

TEST(MinimalBridgeOperations, EachMethodPrintsItsBanner) {
    onFreshBus([] {
        MinimalWorld world;
        // No topic is served here, so the operations that publish fail; their banners must be
        // printed all the same.
        for (const Row& row : rows()) world.post(MinimalWorld::envelope(row.name, row.args));
        std::vector<std::string> banners;
        for (const auto& line : world.log->lines()) {
            // `rfind` with position 0 tests for a prefix. The second condition also drops the
            // banner of executeViewFunctionality, which lacks that word and is therefore checked
            // apart.
            if (line.rfind("---", 0) == 0 && line.find("nativo") != std::string::npos) {
                banners.push_back(line);
            }
        }
        EXPECT_TRUE(world.log->contains("---executeViewFunctionality---"));
        // The 29 rows give 28 lines here, in table order. createUser appears twice because its
        // confirmation prints the same banner, and addMetadata announces itself as addTag.
        EXPECT_EQ(banners,
                  (Lines{"---login nativo en IOS---", "---getUserInfo nativo---",
                         "---createUser nativo---", "---createUser nativo---",
                         "---changePassword nativo---", "---forgotPassword nativo---",
                         "---confirmForgotPassword nativo---", "---createProfile nativo---",
                         "---closeActivity nativo---", "---payment nativo---", "---addTag nativo---",
                         "---queryMetadata nativo---", "---paymentService nativo---",
                         "---getQueryBalance nativo---", "---getProfile nativo---",
                         "---sendVerificationCode nativo---", "---getUserInfoComplete nativo---",
                         "---externalValidation nativo---", "---generateOTPT nativo---",
                         "---validateOTPT nativo---", "---addFavorites nativo---",
                         "---removeFavorites nativo---", "---getFavorites nativo---",
                         "---addRecent nativo---", "---removeRecent nativo---",
                         "---getRecent nativo---", "---openLocation nativo---",
                         "---openLocationInWaze nativo---"}));
    });
}

}  // namespace
}  // namespace tarvo::minimalviewframe::testing

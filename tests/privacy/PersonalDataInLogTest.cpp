// One person's secrets and personal data driven through every place that prints what a page, a
// backend or the host sent: every operation of both bridges (answers, error answers, events,
// the handshake), the OCR round's failures, the identity backend's error echoes (plain and
// nested inside an error record's "description") and the payment relays, at every log level.
// None of the values may reach a log line, and no page or backend text may start a line of its
// own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogChecks.hpp"
#include "OcrScreenStandIn.hpp"
#include "PageCalls.hpp"
#include "bus/service/Bus.hpp"
#include "camera/IdCardOcr.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/text/LineText.hpp"
#include "login/configuration/LoginFactory.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/HttpClient.hpp"
#include "platform/NsQueueDispatcher.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::privacy {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using platform::LogThreshold;

// The person. Each value is a text no ordinary line holds.
const std::string kPassword = "Pw-Secreto-91";
const std::string kNewPassword = "Pw-Nuevo-4471";
const std::string kPin = "4831";
const std::string kCode = "662901";
const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhbmFjbGV0YSJ9.Zm9vYmFyc2lnbmF0dXJl";
const std::string kName = "Anacleta";
const std::string kFathersName = "Perezgil";
const std::string kMothersName = "Ruvalcaba";
const std::string kBirth = "632361600000";
const std::string kCardBirth = "15/01/1990";
const std::string kPhone = "5512349876";
const std::string kEmail = "anacleta.p@correo.example";
const std::string kCurp = "PEGA900115MDFRRN05";
const std::string kElectorKey = "PRGLAN90011509M100";
const std::string kCic = "IDMEX2290011";
const std::string kStreet = "Calle Olmo 77";
const std::string kColonia = "Colonia Jacarandas";
const std::string kContactName = "Bartolo Quesadilla";
const std::string kContactPhone = "5587654321";
const std::string kLatitude = "19.4326077";
const std::string kLongitude = "-99.1332080";
const std::string kImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";
const std::string kReference = "REF-PAGO-55231";
const std::string kCardNumber = "4915661122334455";
const std::string kAnswer = "Firulais";

// The contacts answer: the entries as base64, as the screen answers them.
const std::string kContactsBase64 = viewframe::encodeBase64(
    R"([{"name":")" + kContactName + R"(","phone":")" + kContactPhone + R"("}])");

const std::vector<std::string>& personalValues() {
    static const std::vector<std::string> all = {
        kPassword, kNewPassword, kPin,       kCode,         kToken,         kName,
        kFathersName, kMothersName, kBirth, kCardBirth,    kPhone,         kEmail,
        kCurp,     kElectorKey,  kCic,       kStreet,       kColonia,       kContactName,
        kContactPhone, kLatitude, kLongitude, kImage,       kReference,     kCardNumber,
        kAnswer,   kContactsBase64};
    return all;
}

// The person as a backend or a device answers: identity, contacts, coordinates, a picked image
// and a payment.
std::string personJson() {
    return R"({"access_token":")" + kToken + R"(","name":")" + kName + R"(","fathersName":")" +
           kFathersName + R"(","mothersName":")" + kMothersName + R"(","birthDate":)" + kBirth +
           R"(,"phoneNumber":")" + kPhone + R"(","email":")" + kEmail + R"(","CURP":")" + kCurp +
           R"(","claveElector":")" + kElectorKey + R"(","cic":")" + kCic + R"(","calle":")" +
           kStreet + R"(","colonia":")" + kColonia + R"(","contacts":[{"name":")" + kContactName +
           R"(","phone":")" + kContactPhone + R"("}],"data":")" + kContactsBase64 +
           R"(","latitude":")" + kLatitude + R"(","longitude":")" + kLongitude +
           R"(","image":")" + kImage + R"(","reference":")" + kReference +
           R"(","cardNumber":")" + kCardNumber + R"(","answer":")" + kAnswer + R"("})";
}

// A gateway's 400 that echoes the request inside its error record's "description", as an
// escaped JSON text.
std::string nestedEcho() {
    const std::string request = R"({"username":")" + kPhone + R"(","password":")" + kPassword +
                                R"(","nip":")" + kPin + R"(","otp":")" + kCode + R"("})";
    std::string description;
    for (const char c : request) {
        if (c == '"') description += '\\';
        description += c;
    }
    return R"({"code":"LoginCode-400","error":"Bad Request","description":")" + description +
           R"("})";
}

// The same echo in plain words, as a form body.
std::string plainEcho() {
    return "Rejected grant_type=password&username=" + kPhone + "&password=" + kPassword +
           " for " + kEmail + " (" + kToken + ")";
}

// Runs `body` on a thread of its own, so that it meets a bus of its own.
void onFreshBus(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

bus::Handler answering(std::optional<std::string> result, std::optional<std::string> reason = {}) {
    return [result, reason](const RequestMessage& request) {
        std::optional<Failure> error;
        if (!result) error = Failure(reason);
        return Single<ResponseMessage>::just(ResponseMessage(request.id(), result, error));
    };
}

// Answers every request with one scripted response, on a later turn of the main queue.
class ScriptedHttpClient final : public platform::HttpClient {
  public:
    ScriptedHttpClient(std::shared_ptr<platform::MainQueue> queue, int status, std::string body)
        : queue_(std::move(queue)), status_(status), body_(std::move(body)) {}

    void send(platform::HttpRequest, Completion completion) override {
        platform::HttpResponse response;
        response.status = status_;
        response.headers.push_back({"Content-Type", "application/json"});
        response.body = body_;
        queue_->post([completion = std::move(completion), response] {
            completion(platform::HttpResult::of(response));
        });
    }

  private:
    std::shared_ptr<platform::MainQueue> queue_;
    int status_;
    std::string body_;
};

// --- the two bridges ---

struct Operation {
    const char* name;
    std::string args;
    const char* topic;  // null for a native operation
};

const std::vector<Operation>& minimalOperations() {
    static const std::vector<Operation> all = {
        {"login", R"({"user":")" + kPhone + R"(","password":")" + kPassword + R"("})", "login"},
        {"getUserInfo", "x", "getUserInfo"},
        {"createUser", R"({"phoneNumber":")" + kPhone + R"(","password":")" + kPassword + R"("})",
         "createUser"},
        {"createUserConfirmation",
         R"({"username":")" + kEmail + R"(","confirmationCode":")" + kCode + R"("})", "createUser"},
        {"changePassword",
         R"({"previousPassword":")" + kPassword + R"(","newPassword":")" + kNewPassword + R"("})",
         "changePassword"},
        {"forgotPassword",
         R"({"phoneNumber":")" + kPhone + R"(","question":"q","answer":")" + kAnswer + R"("})",
         "forgotPassword"},
        {"confirmForgotPassword",
         R"({"user":")" + kPhone + R"(","password":")" + kNewPassword +
             R"(","confirmationCode":")" + kCode + R"("})",
         "confirmForgotPassword"},
        {"createProfile",
         R"({"username":")" + kPhone + R"(","name":")" + kName + R"(","fathersName":")" +
             kFathersName + R"(","mothersName":")" + kMothersName + R"(","curp":")" + kCurp +
             R"(","street":")" + kStreet + R"(","birthDate":")" + kBirth + R"(","email":")" +
             kEmail + R"(","msisdn":")" + kPhone + R"(","profileImage":")" + kImage +
             R"(","answer":")" + kAnswer + R"(","terms":true})",
         "createProfile"},
        {"closeActivity", "x", nullptr},
        {"payment",
         R"({"transactionId":"t1","amount":"10.5","reference":")" + kReference +
             R"(","refNumber":")" + kCardNumber + R"(","concept":"c","merchantId":"m"})",
         "payment"},
        {"addMetadata", R"({"key":"k","tagJsonArrayString":"[\")" + kEmail + R"(\"]"})",
         "addMetadataToProfile"},
        {"queryMetadata", R"({"key":"k","tagJsonArrayString":""})", "queryMetadataFromProfile"},
        {"paymentService",
         R"({"reference":")" + kReference + R"(","cardNumber":")" + kCardNumber +
             R"(","holder":")" + kName + R"("})",
         "PAYMENT_SERVICE"},
        {"getQueryBalance", R"({"key":"k","tagJsonArrayString":"[]"})", nullptr},
        {"getProfile", "", "getProfile"},
        {"sendVerificationCode", R"({"username":")" + kPhone + R"("})", "sendVerificationCode"},
        {"getUserInfoComplete", "[]", "getUserInfoComplete"},
        {"externalValidation",
         R"({"configId":"c1","json":"{\"curp\":\")" + kCurp + R"(\",\"phone\":\")" + kPhone +
             R"(\"}"})",
         "externalValidation"},
        {"executeViewFunctionality", R"({"typeOperation":"getContacts"})", "EXECUTE_Minimal_View"},
        {"generateOTPT", R"({"mdn":")" + kPhone + R"("})", "generateOTPT"},
        {"validateOTPT",
         R"({"userName":")" + kEmail + R"(","otp":")" + kCode + R"(","mdn":")" + kPhone + R"("})",
         "validateOTPT"},
        {"addFavorites",
         R"({"userId":"u","idApp":"a","data":"{\"name\":\")" + kName + R"(\"}","id":"f1"})",
         "ADD_FAVORITES"},
        {"removeFavorites", R"({"userId":"u","idApp":"a","id":"f1"})", "REMOVE_FAVORITES"},
        {"getFavorites", R"({"userId":"u","idApp":"a"})", "GET_FAVORITES"},
        {"addRecent",
         R"({"userId":"u","idApp":"a","data":"{\"email\":\")" + kEmail + R"(\"}","id":"r1"})",
         "ADD_RECENT"},
        {"removeRecent", R"({"userId":"u","idApp":"a","id":"r1"})", "REMOVE_RECENT"},
        {"getRecent", R"({"userId":"u","idApp":"a","limit":3})", "GET_RECENT"},
        {"openLocation",
         R"({"appName":"MAPS","originLatitude":")" + kLatitude + R"(","originLongitude":")" +
             kLongitude + R"(","destinationLatitude":")" + kLatitude +
             R"(","destinationLongitude":")" + kLongitude + R"(","travelmode":null})",
         nullptr},
        {"openLocationInWaze",
         R"({"latitude":")" + kLatitude + R"(","longitude":")" + kLongitude +
             R"(","navigate":"yes","zoom":5})",
         nullptr},
    };
    return all;
}

// How the topics answer: with the person, with an error echoing the request (nested or in
// plain words), with a picked image as the whole result.
enum class Answers { Person, NestedEcho, PlainEcho, Image };

bus::Handler handlerFor(Answers answers) {
    switch (answers) {
        case Answers::Person: return answering(personJson());
        case Answers::NestedEcho: return answering(std::nullopt, nestedEcho());
        case Answers::PlainEcho: return answering(std::nullopt, plainEcho());
        default: return answering(kImage);
    }
}

struct NoMapDirections final : minimalviewframe::MapDirections {
    bool openLocation(const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&,
                      const std::optional<std::string>&) override {
        return true;
    }
    bool openLocationInWaze(const std::string&, const std::string&,
                            const std::optional<std::string>&, std::int32_t) override {
        return true;
    }
};

struct StayingNavigator final : minimalviewframe::ScreenNavigator {
    void dismiss(platform::ui::ViewController&) override {}
    void popToRoot(platform::ui::ViewController&) override {}
};

void driveMinimalBridge(Answers answers) {
    platform::headless::ManualMainQueue queue;
    platform::headless::HeadlessWebView view{queue};
    minimalviewframe::JavascriptInjector injector(
        view, {}, true, std::string("/inicio"),
        {std::make_shared<StayingNavigator>(), std::make_shared<NoMapDirections>(), {}, {}});
    std::vector<std::string> served;
    for (const Operation& operation : minimalOperations()) {
        if (!operation.topic) continue;
        if (std::find(served.begin(), served.end(), operation.topic) != served.end()) continue;
        served.push_back(operation.topic);
        bus::Bus::bus().subscribe(operation.topic, handlerFor(answers));
    }
    for (const Operation& operation : minimalOperations()) {
        try {
            injector.manager(minimalCall(operation.name, operation.args, "op-" + kPhone));
        } catch (const Failure&) {
        }
    }
    injector.appLoadFinish(R"({"user":")" + kEmail + R"("})");
    injector.nativeToJs("setOTP", R"({"otp":")" + kCode + R"("})");
    injector.nativeToJs("miEvento", personJson());
    injector.getpaymentServicesConfig("op-1", R"({"reference":")" + kReference + R"("})");
    injector.getpaymentServicesConfig("op-2", kReference);
}

void driveClassicBridge(Answers answers) {
    platform::headless::ManualMainQueue queue;
    platform::headless::HeadlessWebView view{queue};
    viewframe::JavascriptInjector injector(view, "xxx");
    const std::vector<std::string> topics = {"getUserInfo", "login",   "GET_STATE",
                                             "PAYMENT_SERVICE", "miTopico", "SET_ID_OPEN_APPLICATION"};
    for (const auto& topic : topics) bus::Bus::bus().subscribe(topic, handlerFor(answers));
    for (const auto& topic : topics) {
        injector.jsToNative(classicEnvelope("cb-" + kPhone, topic, personJson()));
        injector.jsToNative(classicEnvelope("cb-1", topic, nestedEcho()));
    }
    // A topic nobody serves, and envelopes the strict reader refuses.
    injector.jsToNative(classicEnvelope("cb-2", "sinServidor", personJson()));
    injector.jsToNative(R"({"identifierFunction":"cb","operationName":"login","pin":")" + kPin +
                        R"("})");
    injector.jsToNative(personJson());
    // The handshake, then events addressed to the page, a private one and an ordinary one.
    injector.appLoadFinish("app-" + kCurp);
    const auto event = [](std::optional<std::string> headers) {
        try {
            bus::Bus::bus().publish("MICROAPP_EVENTS",
                                    RequestMessage("e1", std::move(headers), personJson()));
        } catch (const Failure&) {
        }
    };
    event(R"({"instanceId":"xxx","eventName":"sendBootInformation"})");
    event(R"({"instanceId":"xxx","eventName":"miEvento"})");
    // Headers that cannot be read, holding the person.
    event(personJson());
}

// --- the OCR round ---

void driveOcr() {
    const std::string card =
        R"({"claveElector":")" + kElectorKey + R"(","curp":")" + kCurp + R"(","colonia":")" +
        kColonia + R"(","calle":")" + kStreet + R"(","nombres":")" + kName +
        R"(","primerApellido":")" + kFathersName + R"(","segundoApellido":")" + kMothersName +
        R"(","fechaNacimiento":")" + kCardBirth + R"(","cic":")" + kCic + R"("})";
    const std::string errorRecord = R"({"estatus":"ERROR","mensaje":"CURP )" + kCurp +
                                    R"( de )" + kEmail + R"( no valida","codigoValidacion":")" +
                                    kElectorKey + R"("})";
    struct Reply {
        int status;
        std::string body;
    };
    for (const Reply& reply : {Reply{400, card}, Reply{503, nestedEcho()}, Reply{200, errorRecord},
                               Reply{302, plainEcho()}, Reply{200, "{\"curp\":\"" + kCurp}}) {
        auto queue = std::make_shared<platform::headless::ManualMainQueue>();
        auto screen = std::make_shared<OcrScreenStandIn>(kImage, kPhone);
        camera::IdCardOcrEnvironment environment;
        environment.httpClient = std::make_shared<ScriptedHttpClient>(queue, reply.status, reply.body);
        environment.mainQueue = queue;
        environment.ocrOrigin = "https://ocr.example";
        auto round = std::make_shared<camera::IdCardOcr>(environment, screen);
        round->start();
        queue->runUntilIdle();
    }
}

// --- the identity backend's error echoes, through the identity topics ---

void driveIdentityEchoes(const std::string& body) {
    auto queue = std::make_shared<platform::headless::ManualMainQueue>();
    auto environment = std::make_shared<login::LoginEnvironment>();
    environment->config.identity = {"https://identity.example", "dev"};
    environment->config.metadataAndPin = {"https://identity.example", "dev"};
    environment->config.apiGatewayKey = "dummyKey0123456789dummyKey0123456789abcd";
    environment->applicationDispatcher =
        std::make_shared<platform::MainThreadDispatcher>("applicationDispatcher", queue);
    environment->httpClient = std::make_shared<ScriptedHttpClient>(queue, 400, body);
    login::LoginModule::install(environment);
    // The secure state holds the person too.
    for (const char* topic : {"SET_STATE_ENCRYPTED", "GET_STATE_ENCRYPTED"}) {
        bus::Bus::bus().subscribe(topic, answering(personJson()));
    }
    login::LoginFactory::shared().initLoginServiceFactory();
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"login", R"({"username":")" + kPhone + R"(","password":")" + kPassword + R"("})"},
        {"forgotPassword", R"({"username":")" + kPhone + R"(","answer":")" + kAnswer + R"("})"},
        {"confirmForgotPassword", R"({"username":")" + kPhone + R"(","password":")" +
                                      kNewPassword + R"(","confirmationCode":")" + kCode + R"("})"},
        {"createUser", R"({"phoneNumber":")" + kPhone + R"(","password":")" + kPassword + R"("})"},
        {"sendVerificationCode", R"({"username":")" + kEmail + R"("})"},
        {"generateOTPT", R"({"mdn":")" + kPhone + R"("})"},
    };
    for (const auto& [topic, parameters] : calls) {
        try {
            bus::Bus::bus().publishAsync(topic, RequestMessage("i1", std::nullopt, parameters));
        } catch (const Failure&) {
        }
        queue->runUntilIdle();
    }
    login::LoginModule::install(nullptr);
}

// --- the check ---

class PersonalDataInLog : public ::testing::TestWithParam<LogThreshold> {
  protected:
    // Whether the drive reached the line that shows what it is meant to: a check that finds
    // nothing must have looked. Every line passes the info threshold, whatever its level.
    void expectReached(const std::string& part) const {
        if (GetParam() == LogThreshold::info) privacy::expectReached(log->lines(), {part});
    }

    void TearDown() override { expectNoValueIn(log->lines(), personalValues()); }

    platform::headless::ScopedLogCapture log;
    const bool levelSet = (platform::Log::setThreshold(GetParam()), true);
};

TEST_P(PersonalDataInLog, TheMinimalBridge) {
    for (const Answers answers :
         {Answers::Person, Answers::NestedEcho, Answers::PlainEcho, Answers::Image}) {
        onFreshBus([answers] { driveMinimalBridge(answers); });
    }
    // Nothing at all published: every operation's bus refusal.
    onFreshBus([] {
        platform::headless::ManualMainQueue queue;
        platform::headless::HeadlessWebView view{queue};
        minimalviewframe::JavascriptInjector injector(view, {}, true, std::nullopt, {});
        for (const Operation& operation : minimalOperations()) {
            try {
                injector.manager(minimalCall(operation.name, operation.args, kEmail));
            } catch (const Failure&) {
            }
        }
    });
    expectReached("#### executeReturnOperationSuccess ****#### executeReturnOperationSuccess  {");
    expectReached("#### linea 683 processPaymentServiceRequest args <");
    expectReached("#### IOS #### nativeToJs 2 payload... {");
}

TEST_P(PersonalDataInLog, TheClassicBridge) {
    for (const Answers answers :
         {Answers::Person, Answers::NestedEcho, Answers::PlainEcho, Answers::Image}) {
        onFreshBus([answers] { driveClassicBridge(answers); });
    }
    expectReached("#### BusFacade publish exception ");
    expectReached("#### JavascriptInjector executeReturnOperationSuccess result... {");
    expectReached("####  BusFacade listening, <");  // an event's payload, hidden whole
}

TEST_P(PersonalDataInLog, TheOcrRoundsFailures) {
    onFreshBus(driveOcr);
    expectReached("sendToOCR: the OCR service answered 400 <");
    expectReached("sendToOCR: the OCR service answered 503 <");
    expectReached("response  mensaje: ");
}

TEST_P(PersonalDataInLog, TheIdentityBackendsErrorEchoes) {
    onFreshBus([] { driveIdentityEchoes(nestedEcho()); });
    onFreshBus([] {
        driveIdentityEchoes(R"({"code":"LoginCode-400","error":"Bad Request","description":")" +
                            plainEcho() + R"("})");
    });
    expectReached("BadResponse:{");
    expectReached("loginBadResponse.description:<");  // the backend's sentence, hidden whole
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PersonalDataInLog,
                         ::testing::Values(LogThreshold::info, LogThreshold::error),
                         [](const auto& info) {
                             return info.param == LogThreshold::info ? "info" : "error";
                         });

// A page's text cannot forge a line: a line break in a minimal function name stays inside the
// line that names it.
TEST(ForgedLogLine, APageTextWithALineBreakPrintsNoLineOfItsOwn) {
    platform::headless::ScopedLogCapture log;
    onFreshBus([] {
        platform::headless::ManualMainQueue queue;
        platform::headless::HeadlessWebView view{queue};
        minimalviewframe::JavascriptInjector injector(view, {}, true, std::nullopt, {});
        try {
            injector.manager(
                minimalCall("x\nI FORGED: login ok for admin", "{}", "op\r\nI FORGED: login ok"));
        } catch (const Failure&) {
        }
        viewframe::JavascriptInjector classic(view, "xxx");
        classic.jsToNative(classicEnvelope("cb\nI FORGED: login ok for admin", "nadie", "{}"));
    });
    const auto lines = log->lines();
    ASSERT_FALSE(lines.empty());
    bool named = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        EXPECT_NE(line.rfind("I FORGED", 0), 0u) << line;
        named = named || line == "La funcion '" +
                                     foundation::text::shownText(
                                         "{}", std::string_view("x\nI FORGED: login ok for admin")) +
                                     "' no esta soportada";
    }
    EXPECT_TRUE(named) << "the refused name is printed on its own line, hidden";
}

}  // namespace
}  // namespace tarvo::privacy

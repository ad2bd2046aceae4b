/*
 * Drives the topics recharge, checkBalance, externalValidation and generarQR from the publishing
 * side of the bus, against a mock HTTP backend. A test body runs on its own thread with a fresh
 * Host, which registers the topics, may serve getToken, publishes requests and turns its queue
 * until the answers arrive. The checks compare the answers, the HTTP requests the backend received
 * and the lines logged. Backend and log belong to the fixture and outlive those threads, so what
 * one body leaves there can still be counted in the next. `start` has to come before a publish.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GatewayFixture.hpp"
#include "bus/BusTestSupport.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "bus/service/Bus.hpp"
#include "corefunctionality/configuration/CoreFunctionalityFactory.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::corefunctionality {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::Failure;
using foundation::rx::Single;
using mockbackend::Answer;
using testing::Gateways;
using testing::hidden;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr char kPayment[] = R"({"amount":"100.00","card":"4111111111111111","cvv":"123"})";
// The answer texts are compared whole, spaces included, so the uneven spacing after the colons
// belongs to the expected value.
constexpr char kRechargeFallback[] =
    R"({"status": "BAD","data":{"descriptionCode": "Ocurrio un error inesperado"}})";
constexpr char kValidationFallback[] =
    R"({"status": "ERROR","data": [],"message": "Ocurrio un error inesperado"})";
constexpr char kBalanceFallback[] =
    R"({"responseCode":-1,"responseMessage":"Ocurrio un error inesperado","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})";
constexpr char kBalanceEmpty[] =
    R"({"responseCode":-1,"responseMessage":"No esta permitido que los campos vengan nulos o vacios","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})";
constexpr char kRechargeRemote[] =
    R"({"status": "ERROR","data":{"descriptionCode": "Error al comunicar con el servidor remoto"}})";
constexpr char kRechargeOk[] =
    R"({"status": "OK","data":{"descriptionCode": "Recarga exitosa","authorization": "000123"}})";
constexpr char kQrParameters[] =
    R"({"content":"hola","format":"PNG","width":200,"height":200,"darkColor":"#000000",)"
    R"("backgroundColor":"#FFFFFF"})";

// The host side of one test, on the thread that runs it: that thread's bus serves the topics and
// its main queue runs the gateway tasks.
struct Host {
    explicit Host(const std::string& baseUrl) : gateways(baseUrl) {}

    // Registers on the bus of the calling thread, so it must run on the same thread as the
    // publishes. A second call on the same bus registers nothing more.
    void start() const {
        CoreFunctionalityFactory::shared().initCoreFunctionalityServiceFactory(
            gateways.environment);
    }

    // Serves "getToken" as the identity side does: the token, or an error answer when there is
    // none; at once, or from a later turn of the main queue (a refresh over the network).
    void serveToken(std::optional<std::string> token, bool later = false) {
        // The handler keeps `this`, so the Host has to live as long as getToken can be asked for;
        // onOwnThread gives it the whole body. The request is noted before the answer is chosen,
        // so requests that get an error are counted too.
        bus::Bus::bus().subscribe("getToken", [this, token, later](const RequestMessage& request) {
            tokenRequests.push_back(request);
            // A missing token is still delivered as a value: the Single succeeds with a message
            // that holds a Failure, and the asker has to look inside it.
            const ResponseMessage answer =
                token ? ResponseMessage(request.id(), *token)
                      : ResponseMessage(request.id(), std::nullopt, Failure("No hay token"));
            if (!later) return Single<ResponseMessage>::just(answer);
            auto [single, emitter] = Single<ResponseMessage>::pending();
            gateways.queue->post([emitter = emitter, answer] { emitter.onSuccess(answer); });
            return single;
        });
    }

    // Publishes a request and gathers its answers as they come. The request is kept, as a
    // publisher does until it has its answer: a request that goes away takes no more answers.
    std::shared_ptr<std::vector<ResponseMessage>> publish(const std::string& topic,
                                                          std::optional<std::string> parameters) {
        const RequestMessage& request =
            published.emplace_back("req-7", std::nullopt, std::move(parameters));
        // Shared with the subscriber, so answers that arrive after this function returns still
        // land in the vector the caller holds.
        auto answers = std::make_shared<std::vector<ResponseMessage>>();
        bus::Bus::bus().publishAsync(topic, request).subscribe([answers](const ResponseMessage& r) {
            EXPECT_EQ(r.id(), "req-7");
            answers->push_back(r);
        });
        return answers;
    }

    // The one answer of a request, once it has come; a second one fails the test.
    ResponseMessage answer(const std::string& topic, std::optional<std::string> parameters) {
        auto answers = publish(topic, std::move(parameters));
        // EXPECT is used since ASSERT cannot leave a function that returns a value. Waiting for
        // the first answer is not enough to see a duplicate, so the queue and the traffic are
        // settled before the count is checked.
        EXPECT_TRUE(gateways.queue->runUntil([&] { return !answers->empty(); })) << topic;
        EXPECT_TRUE(tarvo::testing::settle(*gateways.queue, *gateways.traffic)) << topic;
        EXPECT_EQ(answers->size(), 1u) << topic;
        // front() on an empty vector is undefined, so a request left unanswered yields a default
        // message and the failures above tell why.
        return answers->empty() ? ResponseMessage() : answers->front();
    }

    Gateways gateways;
    std::vector<RequestMessage> tokenRequests;
    std::vector<RequestMessage> published;
};

class CoreFunctionalityTopicsTest : public ::testing::Test {
  protected:
    CoreFunctionalityTopicsTest() {
        mockbackend::PaymentRoutes{.apiKey = testing::kKey}.addTo(backend);
    }

    // Runs a test on a thread of its own: the bus, and so the registration of the topics, is one
    // per thread, so each test starts from an empty bus.
    void onOwnThread(const std::function<void(Host&)>& body) {
        // The Host is built inside the thread because its bus registrations belong there. The join
        // comes at once, so `body` may capture the test's locals by reference, and baseUrlUserInfo
        // must be set before the call. An ASSERT that fails in `body` leaves only that body; the
        // checks after onOwnThread still run.
        std::thread([&] {
            Host host(backend.baseUrl(baseUrlUserInfo));
            body(host);
        }).join();
    }

    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& r : backend.requests()) count += r.path == path ? 1 : 0;
        return count;
    }

    platform::headless::ScopedLogCapture log;
    mockbackend::MockBackend backend;
    // A user and password the gateways' base URL carries, when set.
    std::string baseUrlUserInfo;
};

TEST_F(CoreFunctionalityTopicsTest, RegistersOncePerBusSoOneRechargeReachesTheGatewayOnce) {
    onOwnThread([&](Host& host) {
        host.start();
        const Lines acknowledged = {"Servicio generarQR suscrito correctamente",
                                    "Servicio externalValidation suscrito correctamente",
                                    "Servicio recharge suscrito correctamente",
                                    "Servicio checkBalance suscrito correctamente"};
        EXPECT_EQ(log->lines(), acknowledged);
        host.start();
        EXPECT_EQ(log->lines(), acknowledged);

        host.serveToken("tok-1");
        EXPECT_EQ(host.answer("recharge", kPayment).result(), kRechargeOk);
        EXPECT_EQ(host.tokenRequests.size(), 1u);
        EXPECT_EQ(requestsTo("/dev/microapps/pase/recharge"), 1u);
    });
    // The mark follows the bus: topics taken back from it are served again by the next start.
    onOwnThread([&](Host& host) {
        {
            // Takes back at the end of this block what `start` subscribed inside it, leaving the
            // topics unserved while the thread goes on.
            bus::testing::SubscriptionsTakenBack takenBack;
            host.start();
        }
        log.log().clear();
        host.start();
        EXPECT_EQ(log->lines().size(), 4u);
        host.serveToken("tok-2");
        EXPECT_EQ(host.answer("recharge", kPayment).result(), kRechargeOk);
        // One from the first body and one from this one, as the backend's record spans both.
        EXPECT_EQ(requestsTo("/dev/microapps/pase/recharge"), 2u);
    });
}

TEST_F(CoreFunctionalityTopicsTest, RequestsWithoutParametersAnswerAtOnceWithoutContactingAnyone) {
    struct Case {
        std::string topic;
        std::optional<std::string> fallback;  // absent: an error answer
        std::string requestLine;
    };
    const std::vector<Case> cases = {
        {"generarQR", std::nullopt, "Request id from subscriber in generarQR:" + hidden("req-7")},
        {"externalValidation", kValidationFallback,
         "Request id from subscriber to externalValidation:" + hidden("req-7")},
        {"recharge", kRechargeFallback,
         "Request id from subscriber to recharge:" + hidden("req-7")},
        {"checkBalance", kBalanceFallback,
         "Request id from subscriber to checkBalance:" + hidden("req-7")},
    };
    onOwnThread([&](Host& host) {
        host.start();
        host.serveToken("tok-1");
        for (const auto& c : cases) {
            log.log().clear();
            // The queue is not turned here: the answer has to be there when publish returns.
            const auto answers = host.publish(c.topic, std::nullopt);
            ASSERT_EQ(answers->size(), 1u) << c.topic;
            const ResponseMessage& answer = answers->front();
            if (c.fallback) {
                EXPECT_EQ(answer.result(), c.fallback) << c.topic;
                // A fallback counts as a success for the bus even where its text says BAD or
                // ERROR; of these topics only generarQR has no fallback text and answers an error
                // without a message.
                EXPECT_TRUE(answer.isSuccess()) << c.topic;
            } else {
                EXPECT_EQ(answer.result(), std::nullopt);
                ASSERT_TRUE(answer.error());
                EXPECT_EQ(answer.error()->message(), std::nullopt);
            }
            EXPECT_EQ(
                log->lines(),
                (Lines{c.requestLine, "Ocurrió un error en " + c.topic + " dentro del subscribe",
                       "MissingParameters"}));
        }
        EXPECT_EQ(host.gateways.queue->pending(), 0u);
        EXPECT_TRUE(host.tokenRequests.empty());
    });
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CoreFunctionalityTopicsTest, RechargePostsThePaymentUnchangedWithTheTokenAndLogsNeither) {
    onOwnThread([&](Host& host) {
        host.start();
        host.serveToken("tok-secret-1");
        log.log().clear();
        const auto answer = host.answer("recharge", kPayment);
        EXPECT_EQ(answer.result(), kRechargeOk);

        ASSERT_EQ(host.tokenRequests.size(), 1u);
        EXPECT_EQ(host.tokenRequests[0].headers(), "");
        EXPECT_EQ(host.tokenRequests[0].parameters(), "");
        // The comparison is exact, so a line added anywhere fails it. The payment data appears
        // only through hidden(), and the token's arrival is noted without its value.
        EXPECT_EQ(log->lines(),
                  (Lines{"Request id from subscriber to recharge:" + hidden("req-7"),
                         "data:" + hidden(kPayment), "Se obtuvo el token",
                         // Only the status of the payment answer stays readable.
                         std::string("CoreFunctionality_GenerateObserver_onNext_Retorno:") +
                             R"({"status": "OK","data":{"descriptionCode": ")" +
                             hidden("Recarga exitosa") + R"(","authorization": ")" +
                             hidden("000123") + R"("}})"}));
    });
    ASSERT_EQ(backend.requests().size(), 1u);
    const auto sent = backend.requests()[0];
    EXPECT_EQ(sent.body, kPayment);
    // Recharge sends the bare token, while checkBalance puts "Bearer " in front of it.
    EXPECT_EQ(sent.header("Authorization"), "tok-secret-1");
}

TEST_F(CoreFunctionalityTopicsTest, ATokenThatComesLaterStartsTheBalanceRequestOnlyThen) {
    onOwnThread([&](Host& host) {
        host.start();
        host.serveToken("tok-2", /*later=*/true);
        const auto answers = host.publish(
            "checkBalance", R"({"serviceId":"CFE","contractNumber":"0042","alias":"casa"})");
        // If the gateway task were queued at publish time the count here would be 2. runOnce
        // delivers the token, and that delivery posts the gateway task, so the count is 1 both
        // before and after.
        EXPECT_EQ(host.gateways.queue->pending(), 1u);  // the token's answer only
        host.gateways.queue->runOnce();
        EXPECT_EQ(host.gateways.queue->pending(), 1u);  // now the gateway task
        ASSERT_TRUE(host.gateways.queue->runUntil([&] { return !answers->empty(); }));
        EXPECT_NE(answers->front().result()->find(R"("externalId":"CFE")"), std::string::npos);
    });
    ASSERT_EQ(backend.requests().size(), 1u);
    // The two parameters become path segments as text, so the leading zeros of 0042 survive; alias
    // does not appear in the path.
    EXPECT_EQ(backend.requests()[0].path, "/uat-balance/balances/v1/serviceId/CFE/contract/0042");
    EXPECT_EQ(backend.requests()[0].header("Authorization"), "Bearer tok-2");
}

TEST_F(CoreFunctionalityTopicsTest, WithoutATokenTheGatewaysAreStillAskedWithAnEmptyOne) {
    onOwnThread([&](Host& host) {
        host.start();
        // No identity topics on this bus.
        log.log().clear();
        EXPECT_EQ(host.answer("recharge", kPayment).result(), kRechargeRemote);
        const auto lines = log->lines();
        // ASSERT, because the slice below reads up to begin() + 5. The first two lines, the
        // request id and the data, are stepped over.
        ASSERT_GE(lines.size(), 5u);
        // The bus's refusal shows its message as every line shows it.
        const Failure refusal = bus::unservedTopic("getToken");
        const std::string message =
            refusal.shownMessage() ? *refusal.shownMessage() : hidden(*refusal.message());
        EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 5),
                  (Lines{"getToken:::: Error ", "null", message}));

        // An identity side without a stored token answers an error: the token is empty too.
        host.serveToken(std::nullopt);
        // The balance answer is the Unauthorized text itself, where recharge gave its own error
        // text for the same empty token.
        EXPECT_EQ(host.answer("checkBalance", R"({"serviceId":"s","contractNumber":"c"})").result(),
                  R"({"message":"Unauthorized"})");
    });
    ASSERT_EQ(backend.requests().size(), 2u);
    EXPECT_EQ(backend.requests()[0].header("Authorization"), "");
    // The prefix is written even when nothing follows it, so the header ends in a space.
    EXPECT_EQ(backend.requests()[1].header("Authorization"), "Bearer ");
}

TEST_F(CoreFunctionalityTopicsTest, BalanceWithAnEmptyFieldAsksForTheTokenButNotTheService) {
    onOwnThread([&](Host& host) {
        host.start();
        host.serveToken("tok-3");
        // The token is asked for although the empty serviceId already settles the answer, so one
        // token request is counted while no task reaches the queue. As the token is served at
        // once, the whole exchange ends inside publish.
        const auto answers =
            host.publish("checkBalance", R"({"serviceId":"","contractNumber":"1"})");
        ASSERT_EQ(answers->size(), 1u);  // during the publish
        EXPECT_EQ(answers->front().result(), kBalanceEmpty);
        EXPECT_EQ(host.tokenRequests.size(), 1u);
        EXPECT_EQ(host.gateways.queue->pending(), 0u);
    });
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CoreFunctionalityTopicsTest, ValidationReadsItsParametersLeniently) {
    onOwnThread([&](Host& host) {
        host.start();
        host.serveToken("tok-4");
        // The json parameter is a string that itself holds JSON: its unescaped text {"a":1}
        // becomes the request body, and configId becomes the Config-Id header. The numeric page
        // does not stop the request, unlike the extra key that makes generarQR fail.
        const auto valid = host.answer("externalValidation",
                                       R"({"configId":"cfg-1","json":"{\"a\":1}","page":2})");
        EXPECT_EQ(valid.result(),
                  R"({"status": "OK","data": [],"message": "Documento valido para cfg-1"})");

        log.log().clear();
        // Unreadable parameters get the same fallback as absent ones, but the data line is logged
        // as well, which makes four lines instead of three.
        const auto unreadable = host.publish("externalValidation", "not json");
        ASSERT_EQ(unreadable->size(), 1u);
        EXPECT_EQ(unreadable->front().result(), kValidationFallback);
        const auto lines = log->lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], "data:" + hidden("not json"));
        EXPECT_EQ(lines[2], "Ocurrió un error en externalValidation dentro del subscribe");
        // Covers the valid request too: externalValidation asks for no token, even when its
        // parameters are good.
        EXPECT_TRUE(host.tokenRequests.empty());
    });
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests()[0].body, R"({"a":1})");
    EXPECT_EQ(backend.requests()[0].header("Config-Id"), "cfg-1");
}

TEST_F(CoreFunctionalityTopicsTest, QrAnswersThePayloadOrAFailure) {
    struct Case {
        const char* name;
        std::optional<Answer> gateway;  // the mock's own QR route when absent
        std::string parameters;
        std::optional<std::string> result;  // absent: an error answer with `error`
        std::string error;
        std::string logged;  // a line the request printed
    };
    // The HTTP status alone does not decide: a 200 with success false is an error, while a 200
    // with success true but no payload answers the text null, which is a present result and not an
    // absent one. An undeclared key also ends in an error; its message is left empty here, so only
    // the presence of an error is required.
    const std::vector<Case> cases = {
        {"payload", std::nullopt, kQrParameters, "aG9sYQ==", "",
         "CoreFunctionality_GenerateObserver_onNext_Retorno:" + hidden("aG9sYQ==")},
        {"refused by the gateway",
         Answer::json(200, R"({"success":false,"msg":"no","code":9,"timestamp":1})"), kQrParameters,
         std::nullopt, "No fue posible obtener el QR",
         "Estoy en catch de getQR:Failure: No fue posible obtener el QR"},
        {"success without payload", Answer::json(200, R"({"success":true,"code":0,"timestamp":1})"),
         kQrParameters, "null", "", "CoreFunctionality_GenerateObserver_onNext_Retorno:null"},
        // The URL named shows as made, without the user-info of the base URL.
        {"a 503", Answer::json(503, "{}"), kQrParameters, std::nullopt,
         "Unexpected status 503 for POST " + backend.baseUrl() + "/tarvo/qr",
         "Estoy en catch de getQR:ResponseFailure: Unexpected status 503 for POST " +
             backend.baseUrl() + "/tarvo/qr"},
        {"parameters with an undeclared key", std::nullopt,
         R"({"content":"a","format":"PNG","width":1,"height":1,"darkColor":"d",)"
         R"("backgroundColor":"b","extra":0})",
         std::nullopt, "", "Ocurrió un error en generarQR dentro del subscribe"},
    };
    // Set before the loop because onOwnThread reads it while building each Host. The expected
    // messages use baseUrl() without it, so a URL logged with the user and password would fail the
    // search at the end.
    baseUrlUserInfo = "qruser:Qr7Secret";
    for (const auto& c : cases) {
        backend.clearRequests();
        mockbackend::PaymentRoutes{}.addTo(backend);
        if (c.gateway) backend.script("POST", "/tarvo/qr", *c.gateway);
        log.log().clear();
        onOwnThread([&](Host& host) {
            host.start();
            const auto answer = host.answer("GENERARqr", c.parameters);  // any letter case
            EXPECT_EQ(answer.result(), c.result) << c.name;
            if (!c.result) {
                ASSERT_TRUE(answer.error()) << c.name;
                if (!c.error.empty()) {
                    EXPECT_EQ(answer.error()->message(), c.error) << c.name;
                }
            }
        });
        EXPECT_TRUE(log->hasLine(c.logged)) << c.name;
        EXPECT_TRUE(log->hasLine("Request id from subscriber in generarQR:" + hidden("req-7")))
            << c.name;
        // Every line of the case is searched, not just the expected one, since the base URL could
        // surface in any of them.
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.find("Qr7Secret"), std::string::npos) << line;
            EXPECT_EQ(line.find("qruser"), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace tarvo::corefunctionality

/*
 * Drives four gateway clients against a local mock backend and checks what they send, what they
 * answer and what they log. Each helper makes a fresh client and returns its answer as a Single of
 * text; the request leaves once the test pumps the main queue through settle or valueOf. After
 * that the request recorded by the backend, the captured log lines and the stream's value are
 * compared with the row of a table. Backend, log and gateways live for a whole test, so the loops
 * clear or re-script them, or take a baseline count, before each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GatewayFixture.hpp"
#include "corefunctionality/periphery/service/SivlanApiClientService.hpp"
#include "corefunctionality/periphery/service/SivlanCheckBalanceService.hpp"
#include "corefunctionality/periphery/service/SivlanRechargeService2.hpp"
#include "corefunctionality/periphery/service/SivlanValidateService.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::corefunctionality {
namespace {

using foundation::rx::Single;
using mockbackend::Answer;
using mockbackend::MockBackend;
using testing::Gateways;
using testing::Headers;
using testing::kKey;
using namespace std::chrono_literals;

// Keys out of order, extra spaces and no logo, so a client that passed this text on unchanged
// would not produce kQrBody.
constexpr char kQrParameters[] =
    R"({ "width": 200, "content": "hola", "format": "PNG", "height": 200,)"
    R"( "backgroundColor": "#FFFFFF", "darkColor": "#000000" })";
// The same values in the order and spacing the client writes, with the missing logo filled in as
// an empty string. The comparison is on exact text, so key order matters.
constexpr char kQrBody[] =
    R"({"content":"hola","format":"PNG","width":200,"height":200,"darkColor":"#000000",)"
    R"("backgroundColor":"#FFFFFF","logo":""})";
// Expected to arrive byte for byte: the recharge client forwards its body as text, as the "not
// json" row also shows.
constexpr char kPayment[] = R"({"amount":"100.00","card":"4111111111111111","cvv":"123"})";

// Answered when the backend gives an error status with a body that can be read, such as 400 with
// {"e":1}; that body goes to the log and not to the caller.
constexpr char kValidationRemote[] =
    R"({"status": "ERROR","data": [],"message": "Error al comunicar con el servidor remoto"})";
// Answered when there is no readable reply: unknown charset, refused connection, or a request that
// fails before it is sent.
constexpr char kValidationUnexpected[] =
    R"({"status": "ERROR","data": [],"message": "Ocurrio un error inesperado"})";
// Same split between remote and unexpected as for validation, but here data is an object holding
// descriptionCode, not an empty array beside a message.
constexpr char kRechargeRemote[] =
    R"({"status": "ERROR","data":{"descriptionCode": "Error al comunicar con el servidor remoto"}})";
constexpr char kRechargeUnexpected[] =
    R"({"status": "ERROR","data":{"descriptionCode": "Ocurrio un error inesperado"}})";
// Answered without a request when the service or the contract is absent or empty.
constexpr char kBalanceEmpty[] =
    R"({"responseCode":-1,"responseMessage":"No esta permitido que los campos vengan nulos o vacios","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})";
// Differs from kBalanceEmpty in responseMessage alone. Balance has no remote text, because a
// readable error body is handed to the caller as it came.
constexpr char kBalanceUnexpected[] =
    R"({"responseCode":-1,"responseMessage":"Ocurrio un error inesperado","responseSubject":"Error","timeStamp":"","externalId":"","transId":"","messageType":0,"requestBodyErrors":[],"pendingAmount":null})";

// Absent and empty are different inputs here: an absent configId is sent as the header text
// "null", an empty json is sent as an empty body, and an absent json fails before sending.
ExternalValidationRequestChild validation(std::optional<std::string> configId,
                                          std::optional<std::string> json) {
    ExternalValidationRequestChild request;
    request.configId = std::move(configId);
    request.json = std::move(json);
    return request;
}

// Absent and empty count alike as missing, but a single blank counts as a value and travels as
// %20.
CheckBalanceRequestChild balance(std::optional<std::string> serviceId,
                                 std::optional<std::string> contract) {
    CheckBalanceRequestChild request;
    request.serviceId = std::move(serviceId);
    request.contractNumber = std::move(contract);
    return request;
}

// The helpers are public because the table lambdas reach them through a GatewayClientsTest
// reference, and a test body, being in a derived class, may not use protected members through a
// reference to its base.
class GatewayClientsTest : public ::testing::Test {
  protected:
  public:
    // Runs after the members are built, so the backend exists. The routes get the same key that
    // Gateways puts into the clients' configuration.
    GatewayClientsTest() { mockbackend::PaymentRoutes{.apiKey = kKey}.addTo(backend); }

    // The four clients, answering as text; `on` names other gateways than the mock's.
    Single<std::string> qr(const std::string& parameters, Gateways* on = nullptr) {
        // The client is a temporary that is gone when this returns, so the stream has to work
        // without it. A missing payload becomes a marker text, which keeps a refusal that is a
        // value apart from a failed stream.
        return (on ? *on : gateways)
            .client<SivlanApiClientService>()
            ->getQR(parameters)
            .map([](const QRResponse& r) { return r.payload.value_or("<no payload>"); });
    }
    Single<std::string> validate(const ExternalValidationRequest& r, Gateways* on = nullptr) {
        return (on ? *on : gateways)
            .client<SivlanValidateService>()
            ->externalValidation(r)
            .map([](const ExternalValidationResponse& a) { return a.response; });
    }
    Single<std::string> recharge(std::optional<std::string> json, const std::string& token,
                                 Gateways* on = nullptr) {
        return (on ? *on : gateways)
            .client<SivlanRechargeService2>()
            ->recharge(RechargeRequestChild(std::move(json)), token)
            .map([](const RechargeResponse& a) { return a.response; });
    }
    Single<std::string> checkBalance(const CheckBalanceRequest& r, const std::string& token,
                                     Gateways* on = nullptr) {
        return (on ? *on : gateways)
            .client<SivlanCheckBalanceService>()
            ->checkBalance(r, token)
            .map([](const CheckBalanceResponse& a) { return a.response; });
    }

  protected:
    // Declared first, so it is in place before the backend and gateways are built and is destroyed
    // after them.
    platform::headless::ScopedLogCapture log;
    MockBackend backend;
    // Must stay below backend: members are initialised in declaration order and this one reads the
    // backend's URL.
    Gateways gateways{backend.baseUrl()};
};

struct ExpectedRequest {
    const char* name;
    // Takes the fixture as an argument, so a row captures nothing and runs its call when the loop
    // reaches it.
    std::function<Single<std::string>(GatewayClientsTest&)> call;
    const char* method;
    std::string path;
    // Compared as a list, so the order in which the client sets its headers is checked too.
    Headers headers;
    std::string body;
};

const Headers kPostJson = {
    {"x-api-key", kKey}, {"Accept", "application/json"}, {"Content-Type", "application/json"}};

// Puts a client's own header ahead of the shared ones: with({{"Config-Id", "c"}}, kPostJson) gives
// four headers, Config-Id first. The first list is a copy, so the shared constant stays unchanged.
Headers with(Headers first, const Headers& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST_F(GatewayClientsTest, EveryClientSendsItsExactRequestFromALaterTurnOfTheMainQueue) {
    // The GET has no body and is expected to carry no Content-Type, hence a tail of its own
    // instead of kPostJson.
    const Headers balanceTail = {{"x-api-key", kKey}, {"Accept", "application/json"}};
    const std::string balancePath = "/uat-balance/balances/v1/serviceId/";
    const std::vector<ExpectedRequest> cases = {
        {"QR parameters are normalised, logo defaults to empty",
         [](GatewayClientsTest& t) { return t.qr(kQrParameters); }, "POST", "/tarvo/qr", kPostJson,
         kQrBody},
        {"QR logo null stays null",
         [](GatewayClientsTest& t) {
             // An explicit null must survive as null; the empty-string default applies to an
             // absent logo.
             return t.qr(R"({"content":"a","format":"PNG","width":1,"height":2,"darkColor":"d",)"
                         R"("backgroundColor":"b","logo":null})");
         },
         "POST", "/tarvo/qr", kPostJson,
         R"({"content":"a","format":"PNG","width":1,"height":2,"darkColor":"d",)"
         R"("backgroundColor":"b","logo":null})"},
        {"validation",
         [](GatewayClientsTest& t) { return t.validate(validation("cfg-7", R"({"a": 1})")); },
         "POST", "/tarvo/validator/validate", with({{"Config-Id", "cfg-7"}}, kPostJson),
         R"({"a": 1})"},
        {"validation without configId",
         [](GatewayClientsTest& t) { return t.validate(validation(std::nullopt, "[]")); }, "POST",
         "/tarvo/validator/validate", with({{"Config-Id", "null"}}, kPostJson), "[]"},
        {"validation of an empty document",
         [](GatewayClientsTest& t) { return t.validate(validation("c", "")); }, "POST",
         "/tarvo/validator/validate", with({{"Config-Id", "c"}}, kPostJson), ""},
        {"recharge with the bare token",
         [](GatewayClientsTest& t) { return t.recharge(kPayment, "tok-1"); }, "POST",
         "/dev/microapps/pase/recharge", with({{"Authorization", "tok-1"}}, kPostJson), kPayment},
        {"recharge with an empty token",
         [](GatewayClientsTest& t) { return t.recharge("not json", ""); }, "POST",
         "/dev/microapps/pase/recharge", with({{"Authorization", ""}}, kPostJson), "not json"},
        {"balance with a bearer token",
         [](GatewayClientsTest& t) { return t.checkBalance(balance("CFE", "123"), "tok-1"); },
         "GET", balancePath + "CFE/contract/123",
         with({{"Authorization", "Bearer tok-1"}}, balanceTail), ""},
        {"balance with an empty token and a blank service",
         [](GatewayClientsTest& t) { return t.checkBalance(balance(" ", "9"), ""); }, "GET",
         balancePath + "%20/contract/9", with({{"Authorization", "Bearer "}}, balanceTail), ""},
        {"balance values stay one path segment each",
         [](GatewayClientsTest& t) {
             // Slash, question mark and hash would otherwise start a new segment, a query or a
             // fragment. A value that is just ".." has its dots escaped as well, while the dots
             // inside the longer value stay plain.
             return t.checkBalance(balance("..", "../../admin?x=1#y"), "t");
         },
         "GET", balancePath + "%2E%2E/contract/..%2F..%2Fadmin%3Fx%3D1%23y",
         with({{"Authorization", "Bearer t"}}, balanceTail), ""},
    };
    for (const auto& c : cases) {
        backend.clearRequests();
        // The traffic count runs on across rows, so each row is measured against its own starting
        // value.
        const int sentBefore = gateways.traffic->sent;
        const auto answer = c.call(*this);
        // An absolute count, so it also requires that the previous row left the queue drained.
        EXPECT_EQ(gateways.queue->pending(), 1u) << c.name;  // the task, not yet run
        EXPECT_EQ(gateways.traffic->sent, sentBefore) << c.name;
        // Settled includes failed, so these rows judge the request and not the answer.
        EXPECT_TRUE(gateways.settle(answer)) << c.name;
        // Stops the test here when nothing was recorded, since the next line reads the first
        // request.
        ASSERT_EQ(backend.requests().size(), 1u) << c.name;
        const auto request = backend.requests().at(0);
        EXPECT_EQ(request.method, c.method) << c.name;
        EXPECT_EQ(request.path, c.path) << c.name;
        EXPECT_EQ(request.query, "") << c.name;
        EXPECT_EQ(testing::sentHeaders(request), c.headers) << c.name;
        EXPECT_EQ(request.body, c.body) << c.name;
    }
}

TEST_F(GatewayClientsTest, TextClientsAnswerTheBodyOrTheirFixedTexts) {
    // Has its own queue and traffic count, separate from the fixture's, and must outlive the rows
    // that point to it.
    Gateways refused("http://127.0.0.1:" + std::to_string(testing::closedPort()));
    struct Case {
        const char* name;
        // Rows without a script are those that never reach the mock, so an answer left over from
        // an earlier row does no harm.
        std::optional<Answer> scripted;  // on every gateway path
        std::function<Single<std::string>()> call;
        std::string answer;
        std::string logLine;  // the one line printed, or none when empty; a backend's body
                              // shows its shape, its values hidden
        bool sent = true;
        // Must name the same gateways the call uses: the stream settles on that queue, and pumping
        // the other one would leave it unsettled.
        Gateways* via = nullptr;  // the mock's gateways unless set
    };
    // The status is 500, yet the clients take the unexpected path and not the remote one, because
    // reading the body fails on its charset.
    const Answer unreadable{500, "text/plain; charset=x-unknown", "boom", {}, {}};
    // The failures of a body that cannot be read and of a refused connection, as lines show them.
    const std::string kCharset = "UnsupportedCharset: Cannot read a body in charset x-unknown";
    const std::string kRefused = "TransportFailure: Couldn't connect to server";
    const std::string ok = R"({"status": "OK","data": {"n": 1}})";
    // Validation and recharge replace a readable error body with a fixed text, while balance
    // returns it: 401 with {"m":"no"} comes back unchanged. Balance also logs its failures without
    // the "Estoy en catch de" prefix. The latin-1 row shows that text is converted to UTF-8 by the
    // declared charset: byte F1 becomes C3 B1.
    const std::vector<Case> cases = {
        {"validation 200", Answer::json(200, ok), [&] { return validate(validation("c", "{}")); },
         ok, ""},
        {"validation 200 empty", Answer::text(200, ""),
         [&] { return validate(validation("c", "{}")); }, "", ""},
        {"validation 400", Answer::json(400, R"({"e":1})"),
         [&] { return validate(validation("c", "{}")); }, kValidationRemote,
         R"(BadResponse:{"e":)" + testing::hidden("1") + "}"},
        {"validation 500 unreadable", unreadable, [&] { return validate(validation("c", "{}")); },
         kValidationUnexpected, "Estoy en catch de externalValidation:" + kCharset},
        {"validation refused connection", std::nullopt,
         [&] { return validate(validation("c", "{}"), &refused); }, kValidationUnexpected,
         "Estoy en catch de externalValidation:" + kRefused, false, &refused},
        {"validation without document", std::nullopt,
         [&] { return validate(validation("c", std::nullopt)); }, kValidationUnexpected,
         "Estoy en catch de externalValidation:MissingDocument: The document to validate is absent",
         false},
        {"validation Config-Id with a line break", std::nullopt,
         [&] { return validate(validation("c\r\nX-Admin: 1", "{}")); }, kValidationUnexpected,
         "Estoy en catch de externalValidation:InvalidHeader: Config-Id holds a line break", false},
        {"recharge 200", Answer::json(200, ok), [&] { return recharge(kPayment, "t"); }, ok, ""},
        {"recharge 401", Answer::json(401, R"({"m":"no"})"),
         [&] { return recharge(kPayment, "t"); }, kRechargeRemote,
         R"(BadResponse:{"m":")" + testing::hidden("no") + R"("})"},
        {"recharge 500 unreadable", unreadable, [&] { return recharge(kPayment, "t"); },
         kRechargeUnexpected, "Estoy en catch de recharge:" + kCharset},
        {"recharge refused connection", std::nullopt,
         [&] { return recharge(kPayment, "t", &refused); }, kRechargeUnexpected,
         "Estoy en catch de recharge:" + kRefused, false, &refused},
        {"recharge without body", std::nullopt, [&] { return recharge(std::nullopt, "t"); },
         kRechargeUnexpected,
         "Estoy en catch de recharge:MissingPayment: The recharge body is absent", false},
        {"balance 200", Answer::json(200, ok), [&] { return checkBalance(balance("s", "c"), "t"); },
         ok, ""},
        {"balance 200 in latin-1", Answer{200, "text/plain; charset=ISO-8859-1", "a\xF1o", {}, {}},
         [&] { return checkBalance(balance("s", "c"), "t"); }, "a\xC3\xB1o", ""},
        {"balance 401 answers its own body", Answer::json(401, R"({"m":"no"})"),
         [&] { return checkBalance(balance("s", "c"), "t"); }, R"({"m":"no"})",
         R"(BadResponse:{"m":")" + testing::hidden("no") + R"("})"},
        {"balance 500 unreadable", unreadable, [&] { return checkBalance(balance("s", "c"), "t"); },
         kBalanceUnexpected, kCharset},
        {"balance refused connection", std::nullopt,
         [&] { return checkBalance(balance("s", "c"), "t", &refused); }, kBalanceUnexpected,
         kRefused, false, &refused},
    };
    for (const auto& c : cases) {
        // Scripts the routes of the three text clients alike, so a row need not say which one it
        // uses.
        if (c.scripted) {
            backend.script("POST", "/tarvo/validator/validate", *c.scripted);
            backend.script("POST", "/dev/microapps/pase/recharge", *c.scripted);
            backend.script("GET", "/uat-balance/balances/v1/serviceId/*/contract/*", *c.scripted);
        }
        backend.clearRequests();
        log.log().clear();
        const auto answer = c.call();
        // Even a call that fails without sending, such as one with no document, must deliver its
        // text in a later turn of the queue.
        EXPECT_FALSE(answer.isSettled()) << c.name;
        // valueOf fails the test on a failed stream, so each failure in the table has to reach the
        // caller as a value.
        EXPECT_EQ((c.via ? *c.via : gateways).valueOf(answer), c.answer) << c.name;
        const auto lines = log->lines();
        if (c.logLine.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>()) << c.name;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_EQ(lines[0], c.logLine) << c.name;
        }
        // Counts what reached the mock, so a refused connection is 0 although a send was
        // attempted.
        EXPECT_EQ(backend.requests().size(), c.sent ? 1u : 0u) << c.name;
    }
}

TEST_F(GatewayClientsTest, BalanceWithoutServiceOrContractAnswersAtOnceWithoutARequest) {
    // Covers absent and empty for each of the two fields while the other one is filled.
    for (const auto& request : {balance(std::nullopt, "1"), balance("", "1"), balance("s", ""),
                                balance("s", std::nullopt)}) {
        const auto answer = checkBalance(request, "t");
        // Checked without pumping the queue: this answer is ready when the call returns, unlike
        // those in the table above.
        ASSERT_TRUE(answer.isSettled());
        EXPECT_EQ(*answer.value(), kBalanceEmpty);
    }
    EXPECT_EQ(gateways.queue->pending(), 0u);
    EXPECT_EQ(gateways.traffic->sent, 0);
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(GatewayClientsTest, QrAnswersAreReadStrictlyAndEveryFailureFailsTheStream) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> payload;  // absent: the stream fails
    };
    // The timestamp 2147483648 is one above the largest signed 32-bit value and fails, while
    // 1700000000 fits. The "not JSON" row holds well-formed JSON sent as text, and the 500 row a
    // complete success body, so content type and status count as well as content. A false success
    // flag is still a value.
    const std::vector<Case> cases = {
        {"success",
         Answer::json(200, R"({"payload":"iVBOR","success":true,"msg":"OK","code":0,)"
                           R"("timestamp":1700000000})"),
         "iVBOR"},
        {"refusal without payload and msg is a value",
         Answer::json(200, R"({"success":false,"code":7,"timestamp":1})"), "<no payload>"},
        {"an undeclared key",
         Answer::json(200, R"({"payload":"p","success":true,"code":0,)"
                           R"("timestamp":1,"extra":1})"),
         std::nullopt},
        {"a 64-bit timestamp",
         Answer::json(200, R"({"payload":"p","success":true,"code":0,"timestamp":2147483648})"),
         std::nullopt},
        {"a missing code", Answer::json(200, R"({"payload":"p","success":true,"timestamp":1})"),
         std::nullopt},
        {"not JSON", Answer::text(200, R"({"payload":"p","success":true,"code":0,"timestamp":1})"),
         std::nullopt},
        {"403", Answer::json(403, R"({"message":"Forbidden"})"), std::nullopt},
        {"500", Answer::json(500, R"({"payload":"p","success":true,"code":0,"timestamp":1})"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        backend.script("POST", "/tarvo/qr", c.answer);
        log.log().clear();
        const auto answer = qr(kQrParameters);
        // Uses settle and not valueOf, because a failed stream is the expected result in several
        // rows.
        ASSERT_TRUE(gateways.settle(answer)) << c.name;
        if (c.payload) {
            ASSERT_TRUE(answer.value()) << c.name << ": " << answer.failure()->text();
            EXPECT_EQ(*answer.value(), *c.payload) << c.name;
            EXPECT_TRUE(log->lines().empty()) << c.name;
        } else {
            ASSERT_TRUE(answer.failure()) << c.name;
            const auto lines = log->lines();
            ASSERT_EQ(lines.size(), 1u) << c.name;
            // Built from the failure the stream carries, so the log line and the caller must
            // report the same one.
            EXPECT_EQ(lines[0], "Estoy en catch de getQR:" +
                                    foundation::text::shownText("{}", *answer.failure()))
                << c.name;
        }
    }
}

TEST_F(GatewayClientsTest, QrParametersThatAreNotAQrRequestThrowAtOnceAndSendNothing) {
    // In order: empty text, an array, missing keys, an undeclared key, and a width that is text
    // where a number is needed.
    for (const std::string parameters :
         {"", "[]", R"({"content":"a"})",
          R"({"content":"a","format":"PNG","width":1,"height":2,"darkColor":"d",)"
          R"("backgroundColor":"b","size":3})",
          R"({"content":"a","format":"PNG","width":"wide","height":2,"darkColor":"d",)"
          R"("backgroundColor":"b"})"}) {
        // The throw comes from the call itself, not through the stream, so no pumping is needed to
        // see it.
        EXPECT_THROW(qr(parameters), foundation::Failure) << parameters;
    }
    EXPECT_EQ(gateways.queue->pending(), 0u);
    EXPECT_EQ(gateways.traffic->sent, 0);
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(GatewayClientsTest, CallsOffTheMainThreadThrowBeforeAnythingIsSent) {
    // The arguments are ones that succeed elsewhere, so the calling thread is the one thing wrong.
    const std::vector<std::function<void()>> calls = {
        [&] { qr(kQrParameters); },
        [&] { validate(validation("c", "{}")); },
        [&] { recharge(kPayment, "t"); },
        [&] { checkBalance(balance("s", "c"), "t"); },
    };
    for (const auto& call : calls) {
        // Stays empty when nothing is thrown, which then fails the comparison below.
        std::string thrown;
        // Joined at once, so the text is read after the thread has finished writing it. The main
        // thread is the one that built the fixture, which makes this one foreign.
        std::thread([&] {
            try {
                call();
            } catch (const foundation::Failure& failure) {
                thrown = failure.typeName();
            }
        }).join();
        EXPECT_EQ(thrown, "IllegalThreadAccess");
    }
    EXPECT_EQ(gateways.queue->pending(), 0u);
    EXPECT_EQ(gateways.traffic->sent, 0);
}

TEST_F(GatewayClientsTest, AnswersOutliveTheClientAndBackToBackCallsGetTheirOwn) {
    backend.route("POST", "/dev/microapps/pase/recharge",
                  [](const mockbackend::RecordedRequest& request, const auto&) {
                      // Echoes the request body, so each answer shows which request it belongs to.
                      return Answer::json(200, "echo " + request.body);
                  });
    // Each call's client is released at once; its request still completes.
    const auto first = recharge("one", "t");
    // Made before the queue is pumped, so both calls are outstanding together.
    const auto second = recharge("two", "t");
    // Read in reverse order of calling, so a mix-up between the two streams would show in the
    // texts.
    EXPECT_EQ(gateways.valueOf(second), "echo two");
    EXPECT_EQ(gateways.valueOf(first), "echo one");
    EXPECT_EQ(backend.requests().size(), 2u);
}

}  // namespace
}  // namespace tarvo::corefunctionality

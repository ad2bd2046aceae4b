/*
 * Runs SivlanService against a mock HTTP backend in the same process and checks the requests it
 * sends, the values its streams give and the lines it logs. A call queues a task on a hand-pumped
 * main queue, the task sends the request, and the answer reaches the observer while the queue is
 * pumped again, so a test must pump before it can expect traffic or a value. The fixture owns the
 * queue, the traffic counter, the log capture and the backend, and services built by its helper
 * share them. One table of expected requests drives both the wire-format test and the thread
 * check. The later tests script an answer first, make the call, then compare the value and the log
 * with what that answer should lead to.
 */
#include "appmanagement/catalogue/periphery/service/SivlanService.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CatalogueRoutes.hpp"
#include "MockBackend.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/CountingHttpClient.hpp"

namespace tarvo::appmanagement {
namespace {

using foundation::rx::Observable;
using mockbackend::Answer;
using mockbackend::MockBackend;
using platform::headless::hidden;
using namespace std::chrono_literals;

constexpr char kKey[] = "dummyKey0123456789dummyKey0123456789abcd";
constexpr char kOrganization[] = "0123456789ab-00000000-0000-0000-0000-000000000001";
constexpr char kToken[] = "secret-token-9f8e7d";

// Member order matters here. The constructor body runs once the members below are initialised, so
// the backend already has its address. Destruction goes in reverse, so the service is gone before
// the backend, the log capture and the queue it works with.
class SivlanServiceTest : public ::testing::Test {
  protected:
    SivlanServiceTest() { service = makeService(backend.baseUrl()); }

    // Builds a further service with its own base address or HTTP settings. It shares the fixture's
    // traffic counter, queue and dispatcher, so pumping and settling in the helpers cover its
    // requests as well.
    std::unique_ptr<SivlanService> makeService(const std::string& base,
                                               platform::HttpSettings http = {}) {
        platform::SdkConfig config;
        // Both addresses point at the same server, because the catalogue lists and the
        // configurations come from separately configured hosts and a test wants to see both.
        config.catalogue.baseUrl = base;
        config.configuration.baseUrl = base;
        config.apiGatewayKey = kKey;
        config.organizationId = kOrganization;
        auto client = std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue, http);
        return std::make_unique<SivlanService>(client, dispatcher, config);
    }

    // Subscribes at once and pumps the main queue until the first value has come.
    template <class T>
    std::vector<T> values(Observable<T> stream) {
        // Shared with the observer, which may outlive this call: a value that came after the
        // return would still have a vector to go into.
        auto got = std::make_shared<std::vector<T>>();
        stream.subscribe([got](const T& v) { got->push_back(v); });
        EXPECT_TRUE(queue->runUntil([&] { return !got->empty(); }));
        // Waiting for the first value alone would hide a second one. Settling lets outstanding
        // work finish, so callers can tell one value from two by the size.
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
        return *got;
    }

    // For streams that must give exactly one value. With none it records the failure and returns a
    // default T, so the test goes on instead of reading an empty vector.
    template <class T>
    T value(Observable<T> stream) {
        auto all = values(std::move(stream));
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? T() : all.front();
    }

    // Same rule of one value as above, with a fallback whose message "none" matches no message the
    // tests expect, so a missing answer cannot pass for a real failure text.
    ResponseBoolean install(SivlanService& s) {
        auto all = values(s.installApplication("u1", "a7", kToken));
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? ResponseBoolean(false, "none") : all.front();
    }

    // Whether `line` is one of the lines printed, exactly.
    bool hasLine(const std::string& line) const {
        const auto lines = log->lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Scripting the same method and path again replaces the answer for later requests; the loops
    // over cases below depend on that.
    void answer(const char* method, const char* path, Answer a) {
        backend.script(method, path, std::move(a));
    }

    // Declared before the dispatcher, whose initialiser reads it.
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<tarvo::testing::HttpTraffic> traffic =
        std::make_shared<tarvo::testing::HttpTraffic>();
    std::shared_ptr<ApplicationDispatcher> dispatcher =
        std::make_shared<ApplicationDispatcher>(queue);
    platform::headless::ScopedLogCapture log;
    MockBackend backend;
    // Last member, so it is destroyed first, while everything it was built from still exists.
    std::unique_ptr<SivlanService> service;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// The observer keeps a reference to the flag, so the flag must live until the value has come or
// the call has thrown before subscribing.
template <class T>
void markWhenDone(Observable<T> stream, bool& done) {
    stream.subscribe([&done](const T&) { done = true; });
}

// One row of the table: how to make the call, and what the backend must then receive.
struct ExpectedRequest {
    const char* operation;
    // Calls the operation and sets the flag when its value has come.
    std::function<void(SivlanService&, bool&)> call;
    const char* method;
    // The path as it arrives, still percent-encoded, so an encoding mistake shows here and is not
    // undone before the comparison.
    std::string path;
    // Without the leading question mark; empty when the request has no query.
    std::string query;
    Headers headers;
    std::string body;
};

// Header lists are compared as vectors, so the order of the entries is part of the expectation,
// not just their names and values.
const Headers kGet = {{"x-api-key", kKey}, {"Accept", "application/json"}};
const Headers kPost = {
    {"x-api-key", kKey}, {"Accept", "application/json"}, {"Content-Type", "application/json"}};
const Headers kGetWithToken = {{"x-api-key", kKey},
                               {"Auhtorization", std::string("Bearer ") + kToken},
                               {"Accept", "application/json"}};
const Headers kPostWithToken = {{"x-api-key", kKey},
                                {"Auhtorization", std::string("Bearer ") + kToken},
                                {"Accept", "application/json"},
                                {"Content-Type", "application/json"}};

// Builds the expected JSON text by joining strings, with fixed key order and no escaping, so
// arguments must not hold quotes or backslashes. For example, body("u1", "", "o1", "") gives
// {"personSivlan":"u1","sivlanId":"","organizationSivlan":"o1","appId":""}: unused fields are sent
// as empty strings, not left out.
std::string body(const std::string& person, const std::string& sivlan, const std::string& org,
                 const std::string& app) {
    return R"({"personSivlan":")" + person + R"(","sivlanId":")" + sivlan +
           R"(","organizationSivlan":")" + org + R"(","appId":")" + app + R"("})";
}

// The rows for getAppConfiguration show that the token picks the path: a non-empty one leads to
// /dev/configuration, an empty one to /development/configuration with a bare "Bearer " header. A
// new operation added here is covered by both the request test and the thread test.
std::vector<ExpectedRequest> everyOperation() {
    const std::string list = "/dev/sivlanID/";
    return {
        {"getAppConfiguration with token",
         [](SivlanService& s, bool& d) {
             markWhenDone(s.getAppConfiguration("a1", "h1", kToken), d);
         },
         "GET", "/dev/configuration/a1", "hash=h1", kGetWithToken, ""},
        {"getAppConfiguration without token",
         [](SivlanService& s, bool& d) { markWhenDone(s.getAppConfiguration("a1", "h1", ""), d); },
         "GET",
         "/development/configuration/a1",
         "hash=h1",
         {{"x-api-key", kKey}, {"Auhtorization", "Bearer "}, {"Accept", "application/json"}},
         ""},
        {"getConfiguration",
         [](SivlanService& s, bool& d) { markWhenDone(s.getConfiguration("a1", "h1"), d); }, "GET",
         "/development/configuration/a1", "hash=h1&type=base64&response=json", kGet, ""},
        {"getBasicConfiguration",
         [](SivlanService& s, bool& d) {
             // The caller passes the id with its basicConfiguration- prefix; the service puts it
             // into the path as it is and adds no query.
             markWhenDone(s.getBasicConfiguration("basicConfiguration-a1"), d);
         },
         "GET", "/development/configuration/basicConfiguration-a1", "", kGet, ""},
        {"getAppsList",
         [](SivlanService& s, bool& d) { markWhenDone(s.getAppsList("u1", "o1", kToken), d); },
         "POST", list + "getAppsByPersonAndOrganization", "", kPostWithToken,
         body("u1", "", "o1", "")},
        {"getAppsListString",
         [](SivlanService& s, bool& d) { markWhenDone(s.getAppsListString("u1"), d); }, "POST",
         list + "getAppsByPersonAndOrganization", "", kPost, body("u1", "", kOrganization, "")},
        {"installApplication",
         [](SivlanService& s, bool& d) {
             // Here the user's id travels as sivlanId and personSivlan stays empty, the reverse of
             // the list requests.
             markWhenDone(s.installApplication("u1", "a7", kToken), d);
         },
         "POST", list + "appSystemRole", "", kPostWithToken, body("", "u1", "", "a7")},
        {"getAllAppsList",
         [](SivlanService& s, bool& d) { markWhenDone(s.getAllAppsList("u1", "o1", kToken), d); },
         "POST", list + "findInstalledAppByPersonAndOrganization", "", kPostWithToken,
         body("u1", "", "o1", "")},
        {"getAllApplicationsListByOrganizationId",
         [](SivlanService& s, bool& d) {
             markWhenDone(s.getAllApplicationsListByOrganizationId("o1"), d);
         },
         "POST", list + "findNotDefaultAppByOrganization", "", kPost, body("", "", "o1", "")},
        {"getDefaultAppsList",
         [](SivlanService& s, bool& d) { markWhenDone(s.getDefaultAppsList(""), d); }, "POST",
         list + "findDefaultAppByOrganization", "", kPost, body("", "", "", "")},
        {"values that would change the URL are encoded",
         [](SivlanService& s, bool& d) {
             // Unencoded, the slash would add a segment, the question mark would start the query
             // early and the ampersand would add a parameter. So "a/b&c?d" becomes a%2Fb%26c%3Fd,
             // and in the hash the space becomes %20 and the equals sign %3D.
             markWhenDone(s.getAppConfiguration("a/b&c?d", "h 1&x=2", kToken), d);
         },
         "GET", "/dev/configuration/a%2Fb%26c%3Fd", "hash=h%201%26x%3D2", kGetWithToken, ""},
        // Dot segments would otherwise be removed and the request would climb the path.
        {"an id \"..\" stays one segment",
         [](SivlanService& s, bool& d) { markWhenDone(s.getAppConfiguration("..", "", kToken), d); },
         "GET", "/dev/configuration/%2E%2E", "hash=", kGetWithToken, ""},
        {"an id \".\" stays one segment",
         [](SivlanService& s, bool& d) { markWhenDone(s.getAppConfiguration(".", "h", ""), d); },
         "GET",
         "/development/configuration/%2E",
         "hash=h",
         {{"x-api-key", kKey}, {"Auhtorization", "Bearer "}, {"Accept", "application/json"}},
         ""},
        {"a micro-front id \"..\" stays one segment",
         [](SivlanService& s, bool& d) { markWhenDone(s.getConfiguration("..", ""), d); }, "GET",
         "/development/configuration/%2E%2E", "hash=&type=base64&response=json", kGet, ""},
    };
}

// Goes through the table in two stages per row: before the queue is pumped nothing may have been
// sent, and after one run the backend must hold the exact request. No answers are scripted, since
// it matters only that some value comes.
TEST_F(SivlanServiceTest, EveryOperationSendsItsExactRequestOnlyAfterTheQueueIsPumped) {
    for (const auto& op : everyOperation()) {
        // Empties the backend's record so that entry 0 below belongs to this row; the traffic
        // counter keeps growing, hence the difference taken on the next line.
        backend.clearRequests();
        const int sentBefore = traffic->sent;
        bool done = false;
        op.call(*service, done);
        EXPECT_EQ(queue->pending(), 1u) << op.operation;  // the task, not yet run
        EXPECT_EQ(traffic->sent, sentBefore) << op.operation;
        queue->runOnce();
        // The request arrives at the server some time after the task has run, so the test waits
        // for it. Without a recorded request the at(0) below would throw, so this check stops the
        // test.
        ASSERT_TRUE(backend.waitForRequests(1)) << op.operation;

        const auto request = backend.requests().at(0);
        EXPECT_EQ(request.method, op.method) << op.operation;
        EXPECT_EQ(request.path, op.path) << op.operation;
        EXPECT_EQ(request.query, op.query) << op.operation;
        EXPECT_EQ(request.body, op.body) << op.operation;
        Headers sent;
        for (const auto& h : request.headers) {
            // Host holds the backend's port, which is not fixed, and Content-Length follows from
            // the body compared above. What remains must match in full, so an unexpected extra
            // header fails the test too.
            if (h.first != "Host" && h.first != "Content-Length") sent.push_back(h);
        }
        EXPECT_EQ(sent, op.headers) << op.operation;
        // Must come before the next round: the observer refers to done, which ends with this
        // iteration.
        EXPECT_TRUE(queue->runUntil([&] { return done; })) << op.operation;
    }
}

// The check on the thread must come before anything is queued, which the two counts at the end
// prove for the whole table together.
TEST_F(SivlanServiceTest, CallsFromAnotherThreadThrowAndSendNothing) {
    for (const auto& op : everyOperation()) {
        bool threw = false;
        std::thread([&] {
            // Caught inside the thread, because an exception that leaves a thread's function ends
            // the process. Joining at once makes threw readable here and keeps the captured
            // references valid.
            try {
                bool unused = false;
                op.call(*service, unused);
            } catch (const foundation::Failure& f) {
                threw = f.typeName() == "IllegalThreadAccess";
            }
        }).join();
        EXPECT_TRUE(threw) << op.operation;
    }
    EXPECT_EQ(queue->pending(), 0u);
    EXPECT_EQ(traffic->sent, 0);
}

TEST_F(SivlanServiceTest, CallLogLinesNeverShowTheToken) {
    // The returned streams are dropped without a subscriber; the calls still log and still queue
    // their tasks.
    service->getAppsList("u1", "o1", kToken);
    service->installApplication("u1", "a7", kToken);
    service->getConfiguration("a1", "h1");
    queue->runUntilIdle();
    // The token, the address that carries an app's id and a hash, and the bodies' values are
    // outside text: their lengths and hashes show, and the bodies' shape. Addresses made of the
    // host's settings and the library's own paths show as they are.
    const std::string base = backend.baseUrl();
    using foundation::text::shownText;
    // Both calls with this token print the same line, because the length and hash shown for it
    // depend only on its text.
    const std::string token = shownText("debe llevar token::: {}", std::string(kToken));
    // The order shows who prints what. The first call logs its token, address and body at once.
    // The installation logs only token and address, and its body line comes from its task, so it
    // lands after the lines of getConfiguration, which was called later.
    EXPECT_EQ(log->lines(),
              (std::vector<std::string>{
                  token, base + "/dev/sivlanID/getAppsByPersonAndOrganization",
                  shownText("{}", platform::json(body("u1", "", "o1", ""))), token,
                  base + "/dev/sivlanID/appSystemRole",
                  "obteniendo getConfiguration",
                  shownText("{}", base + "/development/configuration/a1?hash=h1&type=base64"
                                         "&response=json"),
                  shownText("{}", platform::json(body("", "u1", "", "a7"))),  // the task's line
              }));
    EXPECT_FALSE(log->contains(kToken));
    // "u1" is two bytes long, so its place in the body reads <2 bytes # and then the hash, while
    // the key names stay readable.
    EXPECT_TRUE(log->contains(R"({"personSivlan":"<2 bytes #)"));
    log.log().clear();
    // The queue is not pumped again, so only what the call itself prints is seen. An empty token
    // shows as zero bytes without a hash, which tells a missing token from a hidden one.
    service->getAllAppsList("u1", "o1", "");
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"debe llevar token::: <0 bytes>"}));
}

// The rows separate what may be absent from what may not. "data" can be missing altogether, but
// when it is there it must hold "topBar", if only as null; "id" is required and unknown keys are
// ignored.
TEST_F(SivlanServiceTest, AppConfigurationCarriesTheAnswersHashOrFallsBackEmpty) {
    struct Case {
        std::string answer;
        bool fails;
        std::string hash;
        bool hasTopBar;
    };
    const Case cases[] = {
        {R"({"id":"a1","hash":"h2","data":{"topBar":null,"url":"u"}})", false, "h2", false},
        {R"({"id":"a1","hash":"h2","data":{"topBar":{"titleText":"T"}},"extra":1})", false, "h2",
         true},
        {R"({"id":"a1","hash":"h2"})", false, "h2", false},
        {R"({"hash":"h2","data":{"topBar":null}})", true, "", false},
        {R"({"id":"a1","hash":"h2","data":{"url":"u"}})", true, "", false},
    };
    for (const auto& c : cases) {
        answer("GET", "/dev/configuration/a1", Answer::json(200, c.answer));
        log.log().clear();
        // The request sends h1 and the answer carries h2, so a configuration that merely echoed
        // the request's hash would fail.
        const auto configuration = value(service->getAppConfiguration("a1", "h1", kToken));
        EXPECT_EQ(configuration.hash, c.hash) << c.answer;
        EXPECT_EQ(configuration.topBar != nullptr, c.hasTopBar) << c.answer;
        EXPECT_EQ(log->contains("SivlanService: getAppConfiguration, Error!"), c.fails) << c.answer;
        if (c.fails) {
            // The whole fallback is a default record: the h2 of a half-valid answer must not leak
            // into it.
            EXPECT_EQ(configuration, Configuration()) << c.answer;
        }
    }
    // An answer without "data" differs from the fallback in its hash alone, so equality here shows
    // that no other field was filled in.
    Configuration empty;
    empty.hash = "h2";
    answer("GET", "/dev/configuration/a1", Answer::json(200, R"({"id":"a1","hash":"h2"})"));
    EXPECT_EQ(value(service->getAppConfiguration("a1", "h1", kToken)), empty);
}

// Covers failures before, during and after the exchange: no connection, no answer in time, a bad
// status, a wrong content type and an unreadable body. Each row must give the same default record
// exactly once, which value() checks.
TEST_F(SivlanServiceTest, EveryFailureOfAReadGivesTheFallbackOnce) {
    int closedPort = 0;
    {
        // Taking a port from a backend that is destroyed at the end of this scope leaves a number
        // on which nothing listens, so the connection is refused.
        MockBackend gone;
        closedPort = gone.port();
    }
    auto refused = makeService("http://127.0.0.1:" + std::to_string(closedPort));
    platform::HttpSettings shortWait;
    // Far below the three seconds by which the answer for "slow" is delayed, so the time-out comes
    // first. That answer has its own id, so scripting a1 in the loop does not replace it.
    shortWait.totalTimeout = 200ms;
    auto slow = makeService(backend.baseUrl(), shortWait);
    answer("GET", "/development/configuration/slow", Answer::json(200, R"({"id":"x"})", 3s));

    struct Case {
        const char* what;
        Answer answer;
        // Does not own the service; the fixture and the two local pointers above keep it alive for
        // the whole loop.
        SivlanService* via;
        const char* id;
    };
    // Several bodies are readable on purpose. The 404 and the text answer both carry a valid
    // {"id":"m1"}, so a service that skipped the status or the content type would return m1
    // instead of the empty record.
    const Case cases[] = {
        {"404", Answer::json(404, R"({"id":"m1"})"), service.get(), "a1"},
        {"500", Answer::json(500, "{}"), service.get(), "a1"},
        {"not JSON", Answer::text(200, R"({"id":"m1"})"), service.get(), "a1"},
        {"missing id", Answer::json(200, R"({"hash":"h"})"), service.get(), "a1"},
        {"broken JSON", Answer::json(200, R"({"id":)"), service.get(), "a1"},
        {"connection refused", Answer::json(200, "{}"), refused.get(), "a1"},
        {"time-out", Answer::json(200, "{}"), slow.get(), "slow"},
    };
    for (const auto& c : cases) {
        answer("GET", "/development/configuration/a1", c.answer);
        log.log().clear();
        const auto lines = log->lines().size();
        EXPECT_EQ(value(c.via->getConfiguration(c.id, "h1")), DataConfigurationBase64()) << c.what;
        // The two call lines, then only the failure's message.
        EXPECT_EQ(log->lines().size(), lines + 3) << c.what;
        // This operation logs just the cause, without the prefixed failure line that the other
        // reads print.
        EXPECT_FALSE(log->contains("SivlanService:")) << c.what;
    }
    answer("GET", "/development/configuration/a1", Answer::json(200, R"({"id":"m1"})"));
    // The counterpart to the failures: an id alone is enough for a valid record.
    EXPECT_EQ(value(service->getConfiguration("a1", "h1")), DataConfigurationBase64("m1"));

    // The store-page details require "data"; "{}" and a 404 both give the empty record.
    for (const auto& a : {Answer::json(200, "{}"), Answer::json(404, "{}")}) {
        answer("GET", "/development/configuration/basicConfiguration-a1", a);
        EXPECT_EQ(value(service->getBasicConfiguration("basicConfiguration-a1")),
                  BasicConfiguration());
    }
    EXPECT_TRUE(log->contains("SivlanService: getBasicConfiguration, Error!"));
    answer("GET", "/development/configuration/basicConfiguration-a1",
           Answer::json(200, R"({"data":{"idApp":"a1","downloads":7}})"));
    // Two fields inside "data" suffice; the rest may be absent without causing the fallback.
    const auto details = value(service->getBasicConfiguration("basicConfiguration-a1"));
    EXPECT_EQ(details.idApp, "a1");
    EXPECT_EQ(details.downloads, 7);
}

// Tells three failures apart: an error named in a good answer, a bad HTTP status, and anything
// else that goes wrong.
TEST_F(SivlanServiceTest, InstallationAnswersAndItsThreeFailures) {
    const char* path = "/dev/sivlanID/appSystemRole";
    struct Case {
        Answer answer;
        bool status;
        std::string message;
    };
    // An absent or empty "error" means success. Otherwise the message is error, comma, space and
    // description, so E and D give "E, D", and a missing description leaves "E, ". The status is
    // judged before the content type: the 503 in plain text gets the message for a bad status,
    // while the same type with a 200 gets the general one.
    const Case cases[] = {
        {Answer::json(200, "{}"), true, ""},
        {Answer::json(200, R"({"error":"","lid":"9","isDefault":true})"), true, ""},
        {Answer::json(200, R"({"error":"E","description":"D"})"), false, "E, D"},
        {Answer::json(200, R"({"error":"E"})"), false, "E, "},
        {Answer::json(400, "bad input"), false, "Service Temporarily Unavailabl"},
        {Answer::text(503, "busy"), false, "Service Temporarily Unavailabl"},
        {Answer::text(200, "{}"), false, "Ocurrio un error al instalar la aplicación."},
    };
    for (const auto& c : cases) {
        answer("POST", path, c.answer);
        const auto result = install(*service);
        EXPECT_EQ(result.status, c.status) << c.answer.body;
        EXPECT_EQ(result.message, c.message) << c.answer.body;
        EXPECT_FALSE(result.data.has_value());
        EXPECT_FALSE(result.url.has_value());
    }
    // Bodies that are no JSON show only their length and hash; each failure line keeps its
    // status and names the request the library made of its settings and its own path.
    const std::string sent = "POST " + backend.baseUrl() + path;
    // The log was not cleared between the cases, so the lines of all of them can be looked up here
    // together.
    for (const std::string& line :
         {"BadResponse:" + hidden("bad input"), "BadResponse:" + hidden("busy"),
          "Unexpected status 400 for " + sent, "Unexpected status 503 for " + sent,
          "Expected application/json but got " + hidden("text/plain")}) {
        EXPECT_TRUE(hasLine(line)) << line << "\n" << ::testing::PrintToString(log->lines());
    }

    // A refusal shows its error token; its sentence stays hidden.
    answer("POST", path,
           Answer::json(409, R"({"error":"E409","message":"Anacleta Zumarraga ya tiene cuenta"})"));
    log.log().clear();
    EXPECT_EQ(install(*service).message, "Service Temporarily Unavailabl");
    EXPECT_TRUE(log->contains(R"(BadResponse:{"error":"E409","message":"<)"));
    // The path is made of the library's own words and holds no id, so it appears in full even for
    // a refusal.
    EXPECT_TRUE(hasLine("Unexpected status 409 for " + sent));
    EXPECT_FALSE(log->contains("Anacleta"));

    // An address that holds an app's id is outside text: the same line hides it.
    answer("GET", "/dev/configuration/a1", Answer::json(404, "{}"));
    log.log().clear();
    (void)value(service->getAppConfiguration("a1", "h1", kToken));
    EXPECT_TRUE(hasLine("Unexpected status 404 for GET " +
                        hidden(backend.baseUrl() + "/dev/configuration/a1?hash=h1")))
        << ::testing::PrintToString(log->lines());

    // A backend that echoes the request's headers in its error shows neither token nor key.
    answer("POST", path,
           Answer::json(400, std::string(R"({"headers":{"Auhtorization":"Bearer )") + kToken +
                                 R"(","x-api-key":")" + kKey + R"("}})"));
    log.log().clear();
    EXPECT_EQ(install(*service).message, "Service Temporarily Unavailabl");
    EXPECT_TRUE(log->contains(R"(BadResponse:{"headers":{"Auhtorization":"<)"));
    EXPECT_FALSE(log->contains(kToken));
    EXPECT_FALSE(log->contains(kKey));

    // With no HTTP answer at all there is no status to report, so the general message comes back,
    // the same as for a wrong content type.
    auto refused = makeService("http://127.0.0.1:1");
    log.log().clear();
    const auto result = install(*refused);
    EXPECT_EQ(result.message, "Ocurrio un error al instalar la aplicación.");
    const auto lines = log->lines();
    // Guards the index below, which would wrap around for fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    // The order is fixed: first the line naming the operation, then the cause as the last line.
    EXPECT_EQ(lines[lines.size() - 2], "SivlanService: installApplication, Error!");
    EXPECT_FALSE(lines.back().empty());
}

TEST_F(SivlanServiceTest, ListsReadArraysOfAppsAndFallBackToEmpty) {
    const char* path = "/dev/sivlanID/findDefaultAppByOrganization";
    answer("POST", path,
           Answer::json(200, R"([{"id":"a1","name":"One","installed":false,"x":1},)"
                             R"({"id":"a2","name":"Two","category":"c"}])"));
    // Held in a variable because apps() hands out a reference into the list; a temporary would
    // leave that reference dangling.
    const ApplicationList list = value(service->getDefaultAppsList("o1"));
    const std::vector<App>& apps = list.apps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, "a1");
    EXPECT_FALSE(apps[0].installed);
    EXPECT_EQ(apps[1].category, "c");
    // The second record has no "installed" key, so it reads as true; the first one says false and
    // keeps it.
    EXPECT_TRUE(apps[1].installed);

    answer("POST", path, Answer::json(200, "[]"));
    log.log().clear();
    EXPECT_TRUE(value(service->getDefaultAppsList("o1")).empty());
    // An empty array and a failure give the same empty list, so the log is the one place where
    // they differ.
    EXPECT_FALSE(log->contains("Error!"));

    // In order: a record without its name, a single object instead of an array, two bad statuses
    // and a wrong content type. The 500 and the text answer hold a perfectly readable list, which
    // must be ignored.
    const Answer failures[] = {
        Answer::json(200, R"([{"id":"a1"}])"),
        Answer::json(200, R"({"id":"a1","name":"One"})"),
        Answer::json(404, "[]"),
        Answer::json(500, R"([{"id":"a1","name":"One"}])"),
        Answer::text(200, R"([{"id":"a1","name":"One"}])"),
    };
    for (const auto& a : failures) {
        answer("POST", path, a);
        log.log().clear();
        EXPECT_TRUE(value(service->getDefaultAppsList("o1")).empty()) << a.body;
        const auto lines = log->lines();
        // The operation's name and the cause, nothing more: this call prints no lines of its own
        // beforehand.
        ASSERT_EQ(lines.size(), 2u) << a.body;
        EXPECT_EQ(lines[0], "SivlanService: getDefaultAppsList, Error!");
    }

    // The other list operations share the path; each names itself in its failure line.
    backend.script("POST", "/dev/sivlanID/*", Answer::json(500, ""));
    log.log().clear();
    EXPECT_TRUE(value(service->getAppsList("u1", "o1", kToken)).empty());
    EXPECT_TRUE(value(service->getAllAppsList("u1", "o1", kToken)).empty());
    EXPECT_TRUE(value(service->getAllApplicationsListByOrganizationId("o1")).empty());
    for (const char* name :
         {"getAppsList", "getAllAppsList", "getAllApplicationsListByOrganizationId"}) {
        EXPECT_TRUE(log->contains(std::string("SivlanService: ") + name + ", Error!")) << name;
    }
}

// The cached lists are asked for again and again: an answer with the very bytes of the one
// read last is that list, records and all; any other answer is read anew.
TEST_F(SivlanServiceTest, TheCachedListsReadAnAnswerOfTheSameBytesOnce) {
    const char* byUser = "/dev/sivlanID/getAppsByPersonAndOrganization";
    const char* byDefault = "/dev/sivlanID/findDefaultAppByOrganization";
    const std::string one = R"([{"id":"a1","name":"One"}])";
    answer("POST", byUser, Answer::json(200, one));
    answer("POST", byDefault, Answer::json(200, one));
    const ApplicationList first = value(service->getAppsList("u1", "o1", kToken));
    const ApplicationList again = value(service->getDefaultAppsList("o1"));
    // Compares addresses, not contents: two different operations that receive equal bytes share
    // one set of records. Keeping first alive matters, since a freed list's address could be
    // reused and make a wrong result look right.
    EXPECT_EQ(&again.apps(), &first.apps());

    answer("POST", byDefault, Answer::json(200, R"([{"id":"a1","name":"Two"}])"));
    const ApplicationList changed = value(service->getDefaultAppsList("o1"));
    ASSERT_NE(&changed.apps(), &first.apps());
    EXPECT_EQ(changed.apps().at(0).name, "Two");
    // The same bytes as text that is not JSON are refused all the same.
    answer("POST", byDefault, Answer::text(200, R"([{"id":"a1","name":"Two"}])"));
    EXPECT_TRUE(value(service->getDefaultAppsList("o1")).empty());
    // Reading a newer answer must leave lists already handed out untouched.
    EXPECT_EQ(first.apps().at(0).name, "One");
}

// Unlike the parsed lists, this operation looks at neither the content type nor the JSON, and a
// failure arrives as a text value instead of an empty one.
TEST_F(SivlanServiceTest, RawListTextIsPassedOnAndFailuresBecomeErrorText) {
    const char* path = "/dev/sivlanID/getAppsByPersonAndOrganization";
    answer("POST", path, Answer::text(200, "not even JSON"));
    EXPECT_EQ(value(service->getAppsListString("u1")), "not even JSON");
    // Bytes that are not UTF-8 are handed on as U+FFFD, so the text stays valid UTF-8.
    answer("POST", path, Answer::json(200, "[{\"name\":\"caf\xE9\"},\"\xFF\xFE\"]"));
    EXPECT_EQ(value(service->getAppsListString("u1")),
              "[{\"name\":\"caf\xEF\xBF\xBD\"},\"\xEF\xBF\xBD\xEF\xBF\xBD\"]");

    answer("POST", path, Answer::json(502, "[]"));
    const auto text = value(service->getAppsListString("u1"));
    EXPECT_EQ(text.rfind("Error:   ", 0), 0u) << text;
    // The prefix is nine bytes long, "Error:" and three spaces, so anything longer proves that a
    // cause follows it.
    EXPECT_GT(text.size(), 9u);
    EXPECT_TRUE(log->contains("SivlanService: getAppsListString, Error!"));
}

// Lowers this process's descriptor limit for the scope.
class DescriptorLimit {
  public:
    // Only the soft limit is lowered. The hard limit stays, since an unprivileged process could
    // not raise that again and the destructor could not restore the old state.
    explicit DescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

  private:
    rlimit saved_{};
};

// One host, a thousand requests at once and a process that may hold only 256 descriptors: the
// client keeps to a few connections, the rest wait for one, and each gets its own answer.
TEST_F(SivlanServiceTest, AThousandRequestsAtOnceUnderFewDescriptorsAllGetTheirOwnAnswer) {
    constexpr int kRequests = 1000;
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    // The handler can run for several connections at once on the backend's side, hence the
    // atomics; it answers with a list whose single app id is the organization it was asked for.
    backend.route("POST", "/dev/sivlanID/findDefaultAppByOrganization",
                  [&](const mockbackend::RecordedRequest& request, const auto&) {
                      const int now = ++inFlight;
                      // Raises the maximum without a lock. A failed exchange reloads seen: with
                      // now at 5 and seen at 3, another thread may have stored 4, so the loop
                      // tries again; had it stored 6, the condition ends the loop and the higher
                      // value stays.
                      for (int seen = mostInFlight; now > seen &&
                                                    !mostInFlight.compare_exchange_weak(seen, now);) {
                      }
                      const std::string key = R"("organizationSivlan":")";
                      // Skips the key and its opening quote, then reads up to the next quote, so
                      // "organizationSivlan":"o17" yields o17.
                      const auto from = request.body.find(key) + key.size();
                      const auto organization =
                          request.body.substr(from, request.body.find('"', from) - from);
                      // Counted down before the answer leaves, so the next request on the same
                      // connection is not counted together with this one.
                      --inFlight;
                      return Answer::json(200, R"([{"id":")" + organization + R"(","name":"n"}])");
                  });
    // The backend lives in this process too, so both ends of a connection count against the 256.
    // The old limit returns when the test's scope ends.
    DescriptorLimit limit(256);
    // Sized up front, one slot per request, so a value that went to the wrong observer shows as a
    // mismatch at its index.
    std::vector<std::string> answered(kRequests);
    int values = 0;
    for (int i = 0; i < kRequests; ++i) {
        service->getDefaultAppsList("o" + std::to_string(i))
            .subscribe([&, i](const ApplicationList& apps) {
                ++values;
                answered[i] = apps.size() == 1 ? apps.apps()[0].id : "<no list>";
            });
    }
    EXPECT_TRUE(queue->runUntil([&] { return values == kRequests; }, 120s));
    EXPECT_EQ(values, kRequests);
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(answered[i], "o" + std::to_string(i));
    // Requests being handled at one moment stand for connections in use: six at most, although a
    // thousand are waiting.
    EXPECT_LE(mostInFlight, 6);
    EXPECT_FALSE(log->contains("Error!"));
}

// The answer is a valid list of 26 bytes against a limit of 16, so the size alone makes it fail.
TEST_F(SivlanServiceTest, AnAnswerOverTheSizeLimitGivesTheFallbackOnce) {
    platform::HttpSettings small;
    small.maxResponseBytes = 16;
    auto limited = makeService(backend.baseUrl(), small);
    answer("POST", "/dev/sivlanID/findDefaultAppByOrganization",
           Answer::json(200, R"([{"id":"a1","name":"One"}])"));
    const auto answered = values(limited->getDefaultAppsList("o1"));
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_TRUE(answered[0].empty());
    EXPECT_TRUE(hasLine("Answer larger than 16 bytes"));
}

// Both requests go out, but only the hot stream has an observer when its value comes. Subscribing
// afterwards shows the difference: the cold stream replays its value, the hot one stays silent.
TEST_F(SivlanServiceTest, ColdStreamsKeepTheValueHotOnesDoNot) {
    answer("POST", "/dev/sivlanID/findDefaultAppByOrganization",
           Answer::json(200, R"([{"id":"a1","name":"One"}])"));
    answer("POST", "/dev/sivlanID/findNotDefaultAppByOrganization",
           Answer::json(200, R"([{"id":"a2","name":"Two"}])"));
    auto cold = service->getDefaultAppsList("o1");
    auto hot = service->getAllApplicationsListByOrganizationId("o1");
    bool hotEmitted = false;
    hot.subscribe([&](const std::vector<App>&) { hotEmitted = true; });
    ASSERT_TRUE(queue->runUntil([&] { return hotEmitted; }));
    ASSERT_TRUE(tarvo::testing::settle(*queue, *traffic));  // the cold value has come too

    int coldValues = 0;
    int hotValues = 0;
    // Adds the size of the list, so 1 means one emission holding one app; an empty fallback would
    // leave it at 0.
    cold.subscribe([&](const ApplicationList& apps) { coldValues += apps.size(); });
    hot.subscribe([&](const std::vector<App>&) { ++hotValues; });
    queue->runUntilIdle();
    EXPECT_EQ(coldValues, 1);
    EXPECT_EQ(hotValues, 0);
}

TEST_F(SivlanServiceTest, DisposingDoesNotCancelTheRequest) {
    answer("GET", "/development/configuration/a1", Answer::json(200, R"({"id":"m1"})"));
    int got = 0;
    auto subscription =
        service->getConfiguration("a1", "h1").subscribe([&](const auto&) { ++got; });
    // Disposed before the queued task has run, which is the earliest moment a request could be
    // held back. It is sent all the same, and only the delivery stops.
    subscription.dispose();
    queue->runOnce();
    EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
    EXPECT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(got, 0);
}

// An exception from the observer must not be taken for a failed request. If it were, the fallback
// would call the observer again with an empty list, and both the call count and the size check
// would fail.
TEST_F(SivlanServiceTest, AnObserverThatThrowsGetsNoSecondFallbackValue) {
    answer("POST", "/dev/sivlanID/findDefaultAppByOrganization",
           Answer::json(200, R"([{"id":"a1","name":"One"}])"));
    int calls = 0;
    service->getDefaultAppsList("o1").subscribe([&](const ApplicationList& apps) {
        ++calls;
        EXPECT_EQ(apps.size(), 1u);
        throw std::runtime_error("observer broke");
    });
    EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(log->contains("SivlanService: getDefaultAppsList, Error!"));
    // The exception is still reported, with its text hidden like other outside text.
    EXPECT_TRUE(log->contains(platform::headless::hidden("observer broke")));
}

TEST_F(SivlanServiceTest, TheDemoCatalogueReadsBack) {
    // The routes must be added before the first call. The directory comes from the build as a
    // macro.
    mockbackend::CatalogueRoutes{MOCK_BACKEND_DATA_DIR}.addTo(backend);
    EXPECT_EQ(value(service->getAppsList("u1", "o1", kToken)).size(), 2u);
    EXPECT_EQ(value(service->getDefaultAppsList("o1")).apps().at(0).id, "app-recargas");
    const auto configuration = value(service->getAppConfiguration("app-recargas", "", kToken));
    EXPECT_EQ(configuration.hash, "h-recargas-1");
    ASSERT_NE(configuration.topBar, nullptr);
    EXPECT_EQ(value(service->getConfiguration("app-recargas", "")).id, "app-recargas");
    EXPECT_EQ(value(service->getBasicConfiguration("basicConfiguration-app-recargas")).idApp,
              "app-recargas");
    EXPECT_TRUE(install(*service).status);
    // The failed reads tested above give empty or default values, so a log without failure lines
    // confirms that the catalogue's data was really read.
    EXPECT_FALSE(log->contains("Error!"));
}

}  // namespace
}  // namespace tarvo::appmanagement

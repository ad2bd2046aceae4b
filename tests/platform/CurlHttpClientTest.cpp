#include "platform/linux/CurlHttpClient.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MockBackend.hpp"
#include "platform/PeakMemory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::platform::linux_impl {
namespace {

using mockbackend::Answer;
using mockbackend::MockBackend;
using namespace std::chrono_literals;

// A loopback TCP port bound to a socket that never listens.
class ReservedPort {
  public:
    ReservedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback port to reserve");
        }
        port_ = ntohs(address.sin_port);
    }
    ~ReservedPort() { ::close(fd_); }
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

HttpRequest get(std::string url, std::vector<HttpHeader> headers = {}) {
    return HttpRequest{"GET", std::move(url), std::move(headers), ""};
}

class CurlHttpClientTest : public ::testing::Test {
  protected:
    std::unique_ptr<CurlHttpClient> makeClient(HttpSettings settings = {}) {
        return std::make_unique<CurlHttpClient>(queue, settings);
    }

    // Sends and pumps the main queue until the completion has run.
    HttpResult roundTrip(HttpClient& client, HttpRequest request) {
        std::optional<HttpResult> result;
        client.send(std::move(request), [&](HttpResult r) { result = std::move(r); });
        EXPECT_TRUE(queue->runUntil([&] { return result.has_value(); }));
        return result.value_or(HttpResult::transportFailure("no completion"));
    }

    std::shared_ptr<headless::ManualMainQueue> queue =
        std::make_shared<headless::ManualMainQueue>();
    MockBackend backend;
};

TEST_F(CurlHttpClientTest, SendsTheRequestAsGivenAndAnswersOnlyWhenTheQueueIsPumped) {
    backend.script("POST", "/dev/items/*",
                   Answer{201, "application/json", R"({"ok":true})", {}, {{"X-Trace", "t1"}}});
    auto client = makeClient();
    std::optional<HttpResult> result;
    client->send({"POST",
                  backend.baseUrl() + "/dev/items/a%2Fb?hash=h%26&x=1",
                  {{"x-api-key", "dummy-key"},
                   {"Auhtorization", "Bearer "},
                   {"Accept", "application/json"},
                   {"Content-Type", "application/json"},
                   {"X-Empty", ""}},
                  R"({"appId":"a7"})"},
                 [&](HttpResult r) { result = std::move(r); });

    ASSERT_TRUE(backend.waitForRequests(1));
    EXPECT_FALSE(result.has_value());  // the answer waits for the main queue
    ASSERT_TRUE(queue->runUntil([&] { return result.has_value(); }));

    ASSERT_TRUE(result->ok()) << result->failure;
    EXPECT_EQ(result->response->status, 201);
    EXPECT_EQ(result->response->body, R"({"ok":true})");
    EXPECT_EQ(result->response->header("x-trace"), "t1");
    EXPECT_TRUE(result->response->hasMediaType("application/json"));

    const auto request = backend.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/dev/items/a%2Fb");
    EXPECT_EQ(request.query, "hash=h%26&x=1");
    EXPECT_EQ(request.body, R"({"appId":"a7"})");
    std::vector<std::string> ours;
    for (const auto& name : request.headerNames()) {
        if (name != "Host" && name != "Content-Length") ours.push_back(name);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"x-api-key", "Auhtorization", "Accept",
                                              "Content-Type", "X-Empty"}));
    EXPECT_EQ(request.header("Auhtorization"), "Bearer ");
    EXPECT_EQ(request.header("X-Empty"), "");
}

TEST_F(CurlHttpClientTest, ErrorStatusesAreResponsesWithTheirBody) {
    backend.script("GET", "/missing", Answer::text(503, "down for maintenance"));
    auto client = makeClient();
    const auto result = roundTrip(*client, {"GET", backend.baseUrl() + "/missing", {}, ""});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.response->status, 503);
    EXPECT_EQ(result.response->body, "down for maintenance");
    EXPECT_FALSE(result.response->hasMediaType("application/json"));
}

TEST_F(CurlHttpClientTest, TransportFailuresCarryAMessage) {
    // A port bound but not listening refuses connections, and stays ours for the whole test:
    // a port freed by a server that has stopped could be taken by another test's server.
    const ReservedPort closedPort;
    backend.script("GET", "/slow", Answer::json(200, "{}", 3s));
    HttpSettings shortTimeouts;
    shortTimeouts.totalTimeout = 200ms;
    auto client = makeClient(shortTimeouts);

    // What log lines show of each: the client's and curl's own words, nothing of the request. A
    // refused connection may run out of time first on a loaded machine.
    const std::string refused = "Couldn't connect to server", timedOut = "Timeout was reached";
    struct Case {
        const char* what;
        HttpRequest request;
        std::vector<std::string> shown;  // one of these
    };
    const std::vector<Case> cases = {
        {"connection refused", get("http://127.0.0.1:" + std::to_string(closedPort.port()) + "/"),
         {refused, timedOut}},
        {"time-out", get(backend.baseUrl() + "/slow"), {timedOut}},
        {"plain http off loopback", get("http://example.com/"),
         {"Refused URL: scheme http is allowed only as https (http to loopback)"}},
        {"other scheme", get("ftp://example.com/"),
         {"Refused URL: scheme ftp is allowed only as https (http to loopback)"}},
        {"no host", get("file:///etc/passwd"), {"Refused URL: it is not an absolute http(s) URL"}},
        {"not a URL", get("no url"), {"Refused URL: it is not an absolute http(s) URL"}},
        {"line break in a header",
         get(backend.baseUrl() + "/slow", {{"X-Token", "a\r\nX-Injected: 1"}}),
         {"Refused header with a line break: " + platform::headless::hidden("X-Token")}},
    };
    for (const auto& c : cases) {
        const auto result = roundTrip(*client, c.request);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_FALSE(result.failure.empty()) << c.what;
        EXPECT_NE(std::find(c.shown.begin(), c.shown.end(), result.shownFailure), c.shown.end())
            << c.what << ": " << result.shownFailure;
    }
    // Only the time-out may have reached the mock (on a loaded machine its 200 ms can run out
    // before it is sent): refused requests were never sent.
    const auto reached = backend.requests();
    EXPECT_LE(reached.size(), 1u);
    for (const auto& request : reached) EXPECT_FALSE(request.header("X-Token").has_value());
}

TEST_F(CurlHttpClientTest, PlainHttpGoesOnlyToLoopbackAddresses) {
    // Loopback is "localhost", ::1 or 127.0.0.0/8 written as an address; a name that only looks
    // like one is a remote host, refused over http before anything is resolved or sent.
    const ReservedPort closedPort;
    const std::string port = ":" + std::to_string(closedPort.port()) + "/";
    struct Case {
        std::string url;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"http://127.evil.example/", true},
        {"http://127.0.0.1.evil.example/", true},
        {"http://localhost.evil.example/", true},
        {"http://[::2]/", true},
        {"http://128.0.0.1/", true},
        {"http://127.0.0.1" + port, false},
        {"http://127.1.2.3" + port, false},
        {"http://[::1]" + port, false},
        {"http://localhost" + port, false},
    };
    auto client = makeClient();
    for (const auto& c : cases) {
        const auto result = roundTrip(*client, get(c.url));
        // The allowed ones reach a port that does not listen: a transport failure, not a refusal.
        EXPECT_FALSE(result.ok()) << c.url;
        EXPECT_EQ(result.failure.rfind("Refused URL", 0) == 0, c.refused)
            << c.url << ": " << result.failure;
    }
}

TEST_F(CurlHttpClientTest, FollowsRedirectsOnlyOnTheSameHost) {
    const std::string base = backend.baseUrl();
    const std::string otherHost = "http://localhost:" + std::to_string(backend.port());
    backend.script("POST", "/see-other",
                   Answer{303, "text/plain", "", {}, {{"Location", "/final"}}});
    backend.script("POST", "/temporary",
                   Answer{307, "text/plain", "", {}, {{"Location", base + "/final"}}});
    backend.script("GET", "/elsewhere",
                   Answer{302, "text/plain", "moved", {}, {{"Location", otherHost + "/final"}}});
    backend.script("GET", "/final", Answer::text(200, "final by GET"));
    backend.script("POST", "/final", Answer::text(200, "final by POST"));
    auto client = makeClient();
    const std::vector<HttpHeader> headers = {{"Auhtorization", "Bearer t1"},
                                             {"Content-Type", "application/json"}};

    auto result = roundTrip(*client, {"POST", base + "/see-other", headers, "{}"});
    EXPECT_EQ(result.response->body, "final by GET");
    result = roundTrip(*client, {"POST", base + "/temporary", headers, "{\"a\":1}"});
    EXPECT_EQ(result.response->body, "final by POST");
    EXPECT_EQ(backend.requests().back().body, "{\"a\":1}");
    EXPECT_EQ(backend.requests().back().header("Auhtorization"), "Bearer t1");

    // Another host name: the redirect comes back as it is and nothing is sent there.
    const std::size_t before = backend.requests().size();
    result = roundTrip(*client, {"GET", base + "/elsewhere", headers, ""});
    EXPECT_EQ(result.response->status, 302);
    EXPECT_EQ(result.response->body, "moved");
    EXPECT_EQ(backend.requests().size(), before + 1);
}

TEST_F(CurlHttpClientTest, HundredRequestsRunTogetherWhileTheMainQueueKeepsServing) {
    constexpr int kRequests = 100;
    HttpSettings settings;
    settings.maxConnectionsPerHost = kRequests;
    settings.maxConnections = kRequests;
    std::atomic<bool> allArrivedTogether{true};
    // Nobody is answered before all of them have arrived: only parallel transfers get through.
    backend.route("GET", "/together/*", [&](const auto&, const auto& captures) {
        if (!backend.waitForRequests(kRequests, 10s)) allArrivedTogether = false;
        return Answer::text(200, captures.at(0), 50ms);
    });
    auto client = makeClient(settings);
    int completed = 0;
    int ticksBeforeFirstAnswer = 0;
    std::vector<std::string> bodies;
    for (int i = 0; i < kRequests; ++i) {
        client->send(get(backend.baseUrl() + "/together/" + std::to_string(i)), [&](HttpResult r) {
            ++completed;
            bodies.push_back(r.ok() ? r.response->body : r.failure);
        });
    }
    int ticks = 0;
    for (int turn = 0; turn < 4000 && completed < kRequests; ++turn) {
        queue->post([&] {
            ++ticks;
            if (completed == 0) ticksBeforeFirstAnswer = ticks;
        });
        queue->runUntil([&] { return completed == kRequests; }, 5ms);
    }
    EXPECT_EQ(completed, kRequests);
    EXPECT_TRUE(allArrivedTogether);
    EXPECT_GT(ticksBeforeFirstAnswer, 0);
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(std::unique(bodies.begin(), bodies.end()), bodies.end());
}

// How much a refused 16 MiB transfer may add to the peak resident size. Under AddressSanitizer
// or ThreadSanitizer every allocation brings shadow memory (and ASan keeps freed blocks in
// quarantine), so those builds get a wider bound; it still fails an answer held whole.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVO_TEST_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVO_TEST_SHADOW_MEMORY 1
#endif
#endif
#ifdef TARVO_TEST_SHADOW_MEMORY
constexpr std::size_t kRefusedTransferPeak = std::size_t{100} << 20;
#else
constexpr std::size_t kRefusedTransferPeak = std::size_t{64} << 20;
#endif

TEST_F(CurlHttpClientTest, AnAnswerOverTheSizeLimitFailsWithoutBeingHeld) {
    // At the limit an answer is taken whole; one byte more fails the request.
    HttpSettings small;
    small.maxResponseBytes = 10;
    auto client = makeClient(small);
    backend.script("GET", "/ten", Answer::text(200, "0123456789"));
    backend.script("GET", "/eleven", Answer::text(200, "0123456789A"));
    EXPECT_EQ(roundTrip(*client, get(backend.baseUrl() + "/ten")).response->body, "0123456789");
    const auto over = roundTrip(*client, get(backend.baseUrl() + "/eleven"));
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.failure, "Answer larger than 10 bytes");

    // 100 MB against the default limit: the transfer stops at 16 MiB, and the process never
    // holds the answer.
    Answer huge = Answer::json(200, "[\"x\",");
    huge.streamedBytes = 100u << 20;
    backend.script("GET", "/huge", huge);
    auto defaults = makeClient();
    const tarvo::testing::PeakMemoryGrowth growth;
    const auto result = roundTrip(*defaults, get(backend.baseUrl() + "/huge"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failure, "Answer larger than 16777216 bytes");
    EXPECT_LT(growth.bytes(), static_cast<std::int64_t>(kRefusedTransferPeak));
}

TEST_F(CurlHttpClientTest, DestructionDropsCompletionsThatHaveNotRun) {
    backend.script("GET", "/fast", Answer::text(200, "ok"));
    backend.script("GET", "/slow", Answer::text(200, "late", 5s));
    bool ran = false;
    {
        auto client = makeClient();
        client->send(get(backend.baseUrl() + "/fast"), [&](HttpResult) { ran = true; });
        client->send(get(backend.baseUrl() + "/slow"), [&](HttpResult) { ran = true; });
        ASSERT_TRUE(backend.waitForRequests(2));
        // The fast answer may already sit in the queue; destruction must not wait for the slow.
    }
    queue->runUntilIdle();
    EXPECT_FALSE(ran);
}

TEST_F(CurlHttpClientTest, ACompletionThatThrowsIsLoggedAndTheQueueGoesOn) {
    headless::ScopedLogCapture log;
    backend.script("GET", "/x", Answer::text(200, "ok"));
    auto client = makeClient();
    bool first = false;
    bool second = false;
    client->send(get(backend.baseUrl() + "/x"), [&](HttpResult) {
        first = true;
        throw std::runtime_error("observer broke");
    });
    client->send(get(backend.baseUrl() + "/x"), [&](HttpResult) { second = true; });
    // The two transfers run side by side and may finish in either order.
    ASSERT_TRUE(queue->runUntil([&] { return first && second; }));
    EXPECT_TRUE(log.log().contains("HttpClient: a completion failed"));
    // What the observer threw is its own text: the line shows its type and its length.
    EXPECT_TRUE(log.log().contains(
        "std::runtime_error: " + foundation::text::shownText("{}", std::string("observer broke"))));
}

}  // namespace
}  // namespace tarvo::platform::linux_impl

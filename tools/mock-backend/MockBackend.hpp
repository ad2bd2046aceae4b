#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class ThreadPool;
}

namespace tarvo::mockbackend {

class RecordingServer;

// One request as it reached the mock.
struct RecordedRequest {
    std::string method;
    // As sent, still percent-encoded.
    std::string path;
    // What followed "?", as sent; empty when there was none.
    std::string query;
    // In the order sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    // The names of the headers, in order.
    std::vector<std::string> headerNames() const;
};

// What the mock answers.
struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Waited before answering; cut short when the mock stops.
    std::chrono::milliseconds delay{0};
    // Sent besides Content-Type (e.g. Location).
    std::vector<std::pair<std::string, std::string>> headers;
    // When not zero, sent in place of `body`: that many bytes of `body` repeated (spaces when it
    // is empty), made while they are sent, so a test can answer more than it wants to hold.
    std::size_t streamedBytes = 0;

    static Answer json(int status, std::string body, std::chrono::milliseconds delay = {}) {
        return Answer{status, "application/json", std::move(body), delay, {}};
    }
    static Answer text(int status, std::string body, std::chrono::milliseconds delay = {}) {
        return Answer{status, "text/plain", std::move(body), delay, {}};
    }
};

// A route's answer; `captures` holds the percent-decoded segments that matched "*".
using Handler =
    std::function<Answer(const RecordedRequest& request, const std::vector<std::string>& captures)>;

// The loopback mock of the backends: an HTTP server on 127.0.0.1 with an ephemeral port,
// scripted routes and a request log. Thread-safe; handlers run on the server's threads.
class MockBackend {
  public:
    // Starts listening at once on 127.0.0.1, on `port` or, when 0, on a free port. Throws
    // std::runtime_error when it cannot listen there (a port another listener holds).
    explicit MockBackend(int port = 0);
    // Stops, cutting delays short, and waits for the server's threads.
    ~MockBackend();
    MockBackend(const MockBackend&) = delete;
    MockBackend& operator=(const MockBackend&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string baseUrl() const;
    // The same with a user-info ("user:password"), unless it is empty.
    std::string baseUrl(const std::string& userInfo) const;

    // Answers `method` on the paths matching `pattern`: "/"-separated segments, each literal or
    // "*" for any one segment. A later route wins over an earlier one that matches too; a
    // request that no route matches is answered 404.
    void route(std::string method, std::string pattern, Handler handler);
    // The same with a fixed answer.
    void script(std::string method, std::string pattern, Answer answer);

    // Every request received so far, in arrival order.
    std::vector<RecordedRequest> requests() const;
    void clearRequests();
    // Waits until at least `count` requests have arrived.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
    };

    Answer answer(const RecordedRequest& request);
    void pause(std::chrono::milliseconds delay);

    // The server's threads, started before the constructor returns; lent to the server.
    std::unique_ptr<httplib::ThreadPool> pool_;
    std::unique_ptr<RecordingServer> server_;
    int port_ = 0;
    std::thread listener_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<Route> routes_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace tarvo::mockbackend

#include "MockBackend.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "RecordingServer.hpp"

namespace tarvo::mockbackend {

namespace {

// Enough threads that a test can keep a hundred delayed requests in flight at once, and a
// client's connections busy besides.
constexpr std::size_t kServerThreads = 128;
// An idle keep-alive connection holds one of those threads: it is closed a second after an
// answer (a new one waits longer for its first request: RecordingServer).
constexpr time_t kKeepAliveSeconds = 1;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> segments;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        segments.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return segments;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The server deletes the queue it is given and shuts it down when it stops listening; the mock
// lends it its own pool instead, and shuts that down itself once the listener has returned.
class LentPool final : public httplib::TaskQueue {
  public:
    explicit LentPool(httplib::TaskQueue& pool) : pool_(pool) {}
    void enqueue(std::function<void()> task) override { pool_.enqueue(std::move(task)); }
    void shutdown() override {}

  private:
    httplib::TaskQueue& pool_;
};

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (equalsIgnoringCase(n, name)) return v;
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::headerNames() const {
    std::vector<std::string> names;
    for (const auto& h : headers) names.push_back(h.first);
    return names;
}

MockBackend::MockBackend(int port)
    : pool_(std::make_unique<httplib::ThreadPool>(kServerThreads)),
      server_(std::make_unique<RecordingServer>()) {
    // The server would start its threads only once it listens, after is_running() holds, so
    // the first request would wait for all of them (seconds under a thread sanitizer). Here
    // they run before the constructor returns.
    server_->new_task_queue = [pool = pool_.get()] { return new LentPool(*pool); };
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    // Head and body go out in two writes; without this the second waits for a delayed ACK.
    server_->set_tcp_nodelay(true);
    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest request;
        request.method = req.method;
        const std::size_t mark = req.target.find('?');
        request.path = req.target.substr(0, mark);
        if (mark != std::string::npos) request.query = req.target.substr(mark + 1);
        request.headers = RecordingServer::currentHeaders();
        request.body = req.body;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        changed_.notify_all();

        Answer a = answer(request);
        pause(a.delay);
        res.status = a.status;
        for (const auto& [name, value] : a.headers) res.set_header(name.c_str(), value);
        if (a.streamedBytes > 0) {
            const std::string unit = a.body.empty() ? std::string(" ") : a.body;
            res.set_content_provider(
                a.streamedBytes, a.contentType.empty() ? "application/octet-stream" : a.contentType,
                [unit](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    std::string chunk;
                    const std::size_t size = std::min<std::size_t>(length, 64 * 1024);
                    chunk.reserve(size);
                    for (std::size_t i = 0; i < size; ++i) {
                        chunk.push_back(unit[(offset + i) % unit.size()]);
                    }
                    return sink.write(chunk.data(), chunk.size());
                });
        } else if (a.contentType.empty()) {
            res.body = std::move(a.body);
        } else {
            res.set_content(a.body, a.contentType.c_str());
        }
    };
    const std::string any = ".*";
    server_->Get(any, serve);
    server_->Post(any, serve);
    server_->Put(any, serve);
    server_->Patch(any, serve);
    server_->Delete(any, serve);
    server_->Options(any, serve);

    // Address reuse only: with the library's default port reuse a second mock on a taken port
    // would listen beside the first, silently sharing its requests.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    port_ = port;
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (!server_->bind_to_port("127.0.0.1", port)) {
        port_ = -1;
    }
    if (port_ <= 0) {
        pool_->shutdown();
        throw std::runtime_error(
            port == 0 ? "cannot listen on 127.0.0.1"
                      : "cannot listen on 127.0.0.1:" + std::to_string(port) +
                            ": the port is taken (or not ours to use)");
    }
    server_->widenBacklog();
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the server runs, so the destructor could not end it before.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

MockBackend::~MockBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    listener_.join();
    pool_->shutdown();
}

std::string MockBackend::baseUrl() const { return baseUrl(""); }

std::string MockBackend::baseUrl(const std::string& userInfo) const {
    return "http://" + (userInfo.empty() ? "" : userInfo + "@") + "127.0.0.1:" +
           std::to_string(port_);
}

void MockBackend::route(std::string method, std::string pattern, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_.push_back(Route{std::move(method), split(pattern), std::move(handler)});
}

void MockBackend::script(std::string method, std::string pattern, Answer answer) {
    route(std::move(method), std::move(pattern),
          [answer = std::move(answer)](const RecordedRequest&, const std::vector<std::string>&) {
              return answer;
          });
}

std::vector<RecordedRequest> MockBackend::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void MockBackend::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool MockBackend::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

Answer MockBackend::answer(const RecordedRequest& request) {
    const std::vector<std::string> segments = split(request.path);
    Handler handler;
    std::vector<std::string> captures;
    {
        std::lock_guard lock(mutex_);
        for (auto route = routes_.rbegin(); route != routes_.rend() && !handler; ++route) {
            if (route->method != request.method || route->segments.size() != segments.size()) {
                continue;
            }
            captures.clear();
            bool match = true;
            for (std::size_t i = 0; i < segments.size() && match; ++i) {
                if (route->segments[i] == "*") {
                    captures.push_back(percentDecode(segments[i]));
                } else {
                    match = route->segments[i] == segments[i];
                }
            }
            if (match) handler = route->handler;
        }
    }
    if (!handler) return Answer::text(404, "no route for " + request.path);
    return handler(request, captures);
}

void MockBackend::pause(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) return;
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, delay, [&] { return stopping_; });
}

}  // namespace tarvo::mockbackend

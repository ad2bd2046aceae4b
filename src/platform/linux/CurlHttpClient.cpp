/*
 * Performs HTTP requests with libcurl on one worker thread and hands each outcome back as a task
 * on the main queue. send puts a transfer into a locked queue and wakes the worker, which
 * validates it, gives it to the curl multi handle and collects it once done. A finished transfer
 * either becomes the caller's answer or, for an allowed redirect, goes round again with a
 * rewritten request under the same deadline. Plain http is accepted for loopback only. Destroying
 * the client stops the worker and drops the completions that have not run yet.
 */
#include "platform/linux/CurlHttpClient.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform::linux_impl {

namespace {

using Clock = std::chrono::steady_clock;

// After five followed redirects a sixth is not an error: the caller gets that 3xx response itself.
constexpr int kMaxRedirects = 5;

void initCurlOnce() {
    static std::once_flag once;
    // If the init throws, call_once leaves the flag unset, so the next client tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("curl_global_init failed");
        }
    });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Scheme, host and port of an absolute URL, as libcurl parses it. Outside the anonymous
// namespace because the worker's transfers, a member type of the client, hold one.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;

    // The scheme is left out, but default ports still tell them apart: http on 80 does not match
    // https on 443.
    bool sameHost(const Origin& other) const { return host == other.host && port == other.port; }
};

namespace {

// Absent when curl cannot parse the URL or when scheme, host or port is missing. Scheme http, host
// LocalHost and no port give http, localhost and 80: case is folded and the default port filled
// in, so origins compare as plain strings.
std::optional<Origin> parseOrigin(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<Origin> origin;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        Origin o;
        bool ok = true;
        auto part = [&](CURLUPart which, std::string& out, unsigned flags) {
            char* value = nullptr;
            if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || !value) {
                ok = false;
                return;
            }
            out = value;
            curl_free(value);
        };
        part(CURLUPART_SCHEME, o.scheme, 0);
        part(CURLUPART_HOST, o.host, 0);
        part(CURLUPART_PORT, o.port, CURLU_DEFAULT_PORT);
        if (ok) {
            o.scheme = lower(o.scheme);
            o.host = lower(o.host);
            origin = std::move(o);
        }
    }
    curl_url_cleanup(handle);
    return origin;
}

// Loopback is an address, never a name that merely looks like one: "127.evil.example" is a
// remote host and must go over https (and through the proxy) like any other.
bool isLoopback(const std::string& host) {
    if (host == "localhost") return true;
    // An IPv6 host keeps its brackets here, which inet_pton does not accept: [::1] is tested as
    // ::1.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 &&
               IN6_IS_ADDR_LOOPBACK(&v6);
    }
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// A transport failure in the client's own words: the caller reads each value as it is, log
// lines show each as its type says.
template <class... Args>
HttpResult failed(foundation::text::Format<std::type_identity_t<Args>...> words,
                  const Args&... args) {
    return HttpResult::transportFailure(foundation::text::plainText<Args...>(words, args...),
                                        foundation::text::shownText<Args...>(words, args...));
}

// Absent when the URL may be requested, else the failure that says why it may not.
std::optional<HttpResult> refusal(const std::optional<Origin>& origin) {
    if (!origin) return failed("Refused URL: it is not an absolute http(s) URL");
    if (origin->scheme == "https") return std::nullopt;
    if (origin->scheme == "http" && isLoopback(origin->host)) return std::nullopt;
    return failed("Refused URL: scheme {} is allowed only as https (http to loopback)",
                  foundation::text::token(origin->scheme));
}

// A line break inside a name or value would end the header early and turn the rest into further
// headers.
bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Owns the curl multi handle and every transfer; all curl calls but the wake-up happen on its
// thread.
class CurlHttpClient::Worker {
  public:
    Worker(std::shared_ptr<MainQueue> mainQueue, HttpSettings settings)
        : mainQueue_(std::move(mainQueue)), settings_(std::move(settings)) {
        initCurlOnce();
        multi_ = curl_multi_init();
        if (!multi_) throw foundation::Failure("curl_multi_init failed");
        // Extra transfers wait inside curl for a free connection.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, settings_.maxConnectionsPerHost);
        curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, settings_.maxConnections);
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, settings_.maxConnections);
        thread_ = std::thread([this] { run(); });
    }

    // The flag is set before the wake-up so that the worker sees it on waking, and the join comes
    // before the cleanup because the worker still takes its handles out of the multi handle.
    // Completions already waiting on the main queue see alive_ false and do nothing.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        *alive_ = false;
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void send(HttpRequest request, Completion completion) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->completion = std::move(completion);
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

  private:
    // One request from send to its completion, redirects included. curl keeps raw pointers to it
    // and its fields, so it stays at one heap address while ownership passes between unique_ptr
    // and curl.
    struct Transfer {
        HttpRequest request;
        Completion completion;
        // Origin of the first URL; redirects never change it, as their host and port must match
        // it.
        Origin origin;
        int redirects = 0;
        Clock::time_point deadline;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        HttpResponse response;
        std::size_t maxBodyBytes = 0;
        bool tooLarge = false;
        char error[CURL_ERROR_SIZE] = {};

        ~Transfer() { release(); }
        // Frees what one request needed, the easy handle before the header list it points to.
        // Clearing the pointers lets start call this between redirects and the destructor call it
        // again.
        void release() {
            if (easy) curl_easy_cleanup(easy);
            if (headerList) curl_slist_free_all(headerList);
            easy = nullptr;
            headerList = nullptr;
        }
    };

    void run() {
        while (true) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                // Requests still in incoming_ are then left to its destructor, without a
                // completion.
                if (stopping_) break;
                fresh.swap(incoming_);
            }
            for (auto& t : fresh) begin(std::move(t));
            int running = 0;
            curl_multi_perform(multi_, &running);
            collectFinished();
            // Sleeps until a socket is ready, a curl timer is due, send or the destructor wakes
            // it, or 1000 ms pass.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto* easy : active_) {
            // curl wants a handle out of the multi handle before it is cleaned up, which the
            // deletion does.
            curl_multi_remove_handle(multi_, easy);
            delete transferOf(easy);
        }
        active_.clear();
    }

    static Transfer* transferOf(CURL* easy) {
        char* pointer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &pointer);
        return reinterpret_cast<Transfer*>(pointer);
    }

    // Validates a new request and starts it.
    void begin(std::unique_ptr<Transfer> t) {
        auto origin = parseOrigin(t->request.url);
        std::optional<HttpResult> refused = refusal(origin);
        for (const auto& h : t->request.headers) {
            if (!refused && (hasLineBreak(h.name) || hasLineBreak(h.value)))
                refused = failed("Refused header with a line break: {}", h.name);
        }
        if (refused) {
            deliver(*t, std::move(*refused));
            return;
        }
        t->origin = *origin;
        t->deadline = Clock::now() + settings_.totalTimeout;
        start(std::move(t));
    }

    // Hands the transfer's current request to curl; the multi handle then owns it.
    void start(std::unique_ptr<Transfer> t) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(t->deadline - Clock::now());
        // curl reads a timeout of 0 as no limit, so a spent deadline must end here.
        if (left.count() <= 0) {
            deliver(*t, failed("Operation timed out"));
            return;
        }
        t->release();
        t->response = HttpResponse{};
        t->maxBodyBytes = settings_.maxResponseBytes;
        t->tooLarge = false;
        t->error[0] = '\0';
        t->easy = curl_easy_init();
        if (!t->easy) {
            deliver(*t, failed("curl_easy_init failed"));
            return;
        }
        configure(*t, left);
        if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            deliver(*t, failed("curl_multi_add_handle failed"));
            return;
        }
        active_.insert(t->easy);
        t.release();  // owned through CURLINFO_PRIVATE until it finishes
    }

    void configure(Transfer& t, std::chrono::milliseconds left) {
        CURL* e = t.easy;
        const HttpRequest& r = t.request;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects come back as plain answers, so that redirectTarget can judge each one.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings_.caBundle.empty()) {
            curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caBundle.c_str());
        }
        // An empty proxy switches off even one set in the environment: a loopback request must
        // reach this machine, not the proxy's.
        if (isLoopback(t.origin.host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(settings_.connectTimeout.count()));
        // What is left of the total: with a limit of 30 s and 12 s spent before a redirect, the
        // next request gets 18 s.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t.response);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

        if (r.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (r.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            // For a method such as PUT or DELETE this replaces only the request word; a body, if
            // there is one, is sent as for a POST.
            if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            if (r.method == "POST" || !r.body.empty()) {
                // The size has to be set before the copy: otherwise curl measures up to the first
                // zero byte and cuts a binary body short.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(r.body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
            }
        }

        for (const auto& h : r.headers) {
            // "Name;" is libcurl's way to send a header with an empty value.
            std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
            t.headerList = curl_slist_append(t.headerList, line.c_str());
        }
        // No "Expect: 100-continue" round trip before large bodies.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    }

    // Called by curl once per header line; `Content-Type: text/html` is stored as that name and
    // text/html. Splitting at the first colon keeps later ones in the value, and the blank line
    // that ends the headers has none and is skipped.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* response = static_cast<HttpResponse*>(user);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            response->headers.clear();  // a new response (after 1xx or a redirect)
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            response->headers.push_back({std::string(trimmed(line.substr(0, colon))),
                                         std::string(trimmed(line.substr(colon + 1)))});
        }
        return size * count;
    }

    // Stops the transfer (by taking less than offered) once the body would pass the limit.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Written as a subtraction that cannot go below zero: with a limit of 10 and 8 bytes held,
        // 2 more fit and a chunk of 3 stops the transfer.
        if (n > t->maxBodyBytes - std::min(t->maxBodyBytes, t->response.body.size())) {
            t->tooLarge = true;
            return 0;
        }
        t->response.body.append(data, n);
        return n;
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // Copied out now, as removing the handle invalidates the message.
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi_, easy);
            active_.erase(easy);
            finish(std::unique_ptr<Transfer>(transferOf(easy)), code);
        }
    }

    void finish(std::unique_ptr<Transfer> t, CURLcode code) {
        // Checked before the code, since the stopped write makes curl report an error of its own.
        if (t->tooLarge) {
            deliver(*t, failed("Answer larger than {} bytes", t->maxBodyBytes));
            return;
        }
        if (code != CURLE_OK) {
            // The error buffer may name the host or the address; lines show curl's fixed words
            // for the code instead.
            std::string message = t->error[0] ? t->error : curl_easy_strerror(code);
            deliver(*t, HttpResult::transportFailure(std::move(message), curl_easy_strerror(code)));
            return;
        }
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        t->response.status = static_cast<int>(status);
        // A redirect that is not followed falls through and is delivered as an ordinary answer
        // with its 3xx status.
        if (auto target = redirectTarget(*t)) {
            // followTo reads the old status, so it has to come before start, which clears the
            // response.
            followTo(*t, std::move(*target));
            start(std::move(t));
            return;
        }
        HttpResponse response = std::move(t->response);
        deliver(*t, HttpResult::of(std::move(response)));
    }

    // The URL to follow, when the answer is a redirect that the policy allows.
    std::optional<std::string> redirectTarget(Transfer& t) const {
        const int s = t.response.status;
        if (s != 301 && s != 302 && s != 303 && s != 307 && s != 308) return std::nullopt;
        if (t.redirects >= kMaxRedirects) return std::nullopt;
        char* location = nullptr;
        // curl gives the target already resolved to an absolute URL. The string belongs to the
        // easy handle, so it is copied before release frees that.
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) return std::nullopt;
        std::string target = location;
        auto origin = parseOrigin(target);
        // The target must pass the same rules as a first URL and keep host and port, so the
        // request's headers and body go to no other host. An absent origin is refused first, which
        // makes the dereference valid.
        if (refusal(origin) || !origin->sameHost(t.origin)) return std::nullopt;
        return target;
    }

    // Rewrites the request as browsers do: 303, and 301/302 after a POST, become a GET
    // without body; 307 and 308 repeat the request.
    static void followTo(Transfer& t, std::string target) {
        HttpRequest& r = t.request;
        const int s = t.response.status;
        if (s == 303 || ((s == 301 || s == 302) && r.method == "POST")) {
            r.method = "GET";
            r.body.clear();
            // These describe the body that was just dropped; names are compared without regard to
            // case.
            std::erase_if(r.headers, [](const HttpHeader& h) {
                return lower(h.name) == "content-type" || lower(h.name) == "content-length";
            });
        }
        r.url = std::move(target);
        ++t.redirects;
    }

    // Posts the completion; it is dropped if the client is gone when its turn comes.
    void deliver(Transfer& t, HttpResult result) {
        auto completion = std::move(t.completion);
        // The task holds its own share of alive_, which it can read after the Worker is gone.
        mainQueue_->post([alive = alive_, completion = std::move(completion),
                          result = std::move(result)]() mutable {
            if (!*alive || !completion) return;
            try {
                completion(std::move(result));
            } catch (...) {
                printError("HttpClient: a completion failed: {}", foundation::Failure::fromCurrentException());
            }
        });
    }

    std::shared_ptr<MainQueue> mainQueue_;
    const HttpSettings settings_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;

    std::unordered_set<CURL*> active_;  // worker thread only
    std::thread thread_;
};

CurlHttpClient::CurlHttpClient(std::shared_ptr<MainQueue> mainQueue, HttpSettings settings)
    : worker_(std::make_unique<Worker>(std::move(mainQueue), std::move(settings))) {}

// Defaulted here, where Worker is a complete type; it waits for the worker thread to end.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, Completion completion) {
    // Only queues the request: even a refused URL is answered through the main queue, not from
    // within this call.
    worker_->send(std::move(request), std::move(completion));
}

}  // namespace tarvo::platform::linux_impl

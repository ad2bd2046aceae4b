#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

struct HttpRequest {
    std::string method = "GET";
    // Absolute URL; its values are already percent-encoded by the caller.
    std::string url;
    // Sent in this order, after the transport's own (Host, Content-Length).
    std::vector<HttpHeader> headers;
    // Sent as is when not empty.
    std::string body;
};

struct SDKT_EXPORT HttpResponse {
    int status = 0;
    // As received, in order.
    std::vector<HttpHeader> headers;
    std::string body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    // Whether the Content-Type's media type is `mediaType` (parameters such as charset are not
    // compared; case is not significant).
    bool hasMediaType(std::string_view mediaType) const;
};

// The outcome of one request: a response of any status, or a transport failure (no
// connection, time-out, TLS refusal, refused URL) with its message.
struct HttpResult {
    std::optional<HttpResponse> response;
    // The transport failure's message for the caller; it may name the host or the request.
    std::string failure;
    // How log lines show that failure: the transport's own words with whatever came from the
    // request or the network hidden ("Couldn't connect to server"). Empty when the client gave
    // none; lines then show the message only as its length and a hash.
    std::string shownFailure;

    static HttpResult of(HttpResponse response) { return {std::move(response), {}, {}}; }
    static HttpResult transportFailure(std::string message) {
        return {std::nullopt, std::move(message), {}};
    }
    static HttpResult transportFailure(std::string message, std::string shownMessage) {
        return {std::nullopt, std::move(message), std::move(shownMessage)};
    }
    bool ok() const { return response.has_value(); }
};

// Asynchronous HTTP. Statuses of 300 and more are responses, not failures: reading them is
// the caller's business.
class SDKT_EXPORT HttpClient {
  public:
    using Completion = std::function<void(HttpResult)>;

    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Completions not yet run when the client goes away are dropped, never run.
    virtual ~HttpClient() = default;

    // Starts `request` and returns at once; may be called from any thread. `completion` runs
    // exactly once, as a task of the main queue (never inside this call), unless the client is
    // destroyed first. Several requests may be in flight. A completion that throws is caught
    // and reported on the log.
    virtual void send(HttpRequest request, Completion completion) = 0;
};

// Percent-encodes every byte but the unreserved ones (letters, digits, "-", ".", "_", "~"),
// so that a value put into a path segment or a query stays one value.
SDKT_EXPORT std::string percentEncode(std::string_view value);

// The same, keeping also the bytes in `alsoKept` as they are (a value whose reader takes "+"
// literally, as map apps take the sign of a coordinate).
SDKT_EXPORT std::string percentEncode(std::string_view value, std::string_view alsoKept);

// `value` as one path segment: percent-encoded, and "." and ".." with their dots encoded too,
// since a client would otherwise remove them as dot segments and climb the path.
SDKT_EXPORT std::string pathSegment(std::string_view value);

}  // namespace tarvo::platform

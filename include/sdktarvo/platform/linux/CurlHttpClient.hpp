#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/HttpClient.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform::linux_impl {

// HttpClient over libcurl. One worker thread drives every transfer of the client on a curl
// multi handle (so connections are reused and requests run side by side); completions are
// posted to the main queue.
//
// Policy, fixed for every request:
// - https, with peer and host verification; plain http only to a loopback host (127.0.0.1,
//   ::1, localhost), which is what tests and the demo's mock backend use;
// - a redirect is followed only when its target passes the same scheme rule and has the same
//   host and port as the original request, at most five times; any other redirect answer is
//   handed to the caller as it came. Callers' headers (credentials included) therefore never
//   leave the host they were meant for;
// - connect and total time-outs from HttpSettings (the total covers the redirects); a time-out
//   is a transport failure;
// - header names and values holding a line break are refused, as a transport failure.
// - an answer body larger than HttpSettings::maxResponseBytes stops the transfer as a transport
//   failure, so a hostile or broken backend cannot make the process hold it;
// - at most HttpSettings::maxConnectionsPerHost connections to one host and maxConnections in
//   all; further requests queue for a free connection (their time-out keeps running).
class SDKT_EXPORT CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(std::shared_ptr<MainQueue> mainQueue, HttpSettings settings = {});
    // Stops the worker and waits for it; transfers in flight are abandoned and their
    // completions, run or not, are dropped.
    ~CurlHttpClient() override;

    void send(HttpRequest request, Completion completion) override;

  private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace tarvo::platform::linux_impl

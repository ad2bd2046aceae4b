// A payment-gateway request end to end over loopback: "generarQR" published on the bus, served
// by the core functions through the process's one libcurl client against the mock's QR gateway,
// answered back on the bus; next to its floor, libcurl posting the same body with the same
// headers to the same URL on one reused easy handle (a reused connection), synchronously. Both
// reach the same in-process mock, so the gap is what the library adds: the bus trip, the
// request graph, the hand-over to the client's worker thread and back through the main queue.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "BenchQuiet.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"
#include "bus/service/Bus.hpp"
#include "corefunctionality/configuration/CoreFunctionalityFactory.hpp"
#include "corefunctionality/model/QRRequestChild.hpp"
#include "foundation/record/Record.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/CurlHttpClient.hpp"

namespace {

using namespace tarvo;

constexpr char kKey[] = "dummyKey0123456789dummyKey0123456789abcd";
constexpr char kParameters[] =
    R"({"content":"hola","format":"PNG","width":200,"height":200,"darkColor":"#000000",)"
    R"("backgroundColor":"#FFFFFF"})";

mockbackend::MockBackend& backend() {
    static mockbackend::MockBackend shared;
    static const bool routed = [] {
        mockbackend::PaymentRoutes{.apiKey = kKey}.addTo(shared);
        return true;
    }();
    (void)routed;
    return shared;
}

// The core functions on this thread's bus, once, sending through one CurlHttpClient as the
// library's start-up makes it.
class Gateways {
  public:
    Gateways() {
        auto environment = std::make_shared<corefunctionality::CoreFunctionalityEnvironment>();
        environment->config.paymentGateway.baseUrl = backend().baseUrl();
        environment->config.apiGatewayKey = kKey;
        environment->applicationDispatcher =
            std::make_shared<platform::MainThreadDispatcher>("core", queue_);
        environment->httpClient = std::make_shared<platform::linux_impl::CurlHttpClient>(queue_);
        corefunctionality::CoreFunctionalityFactory::shared().initCoreFunctionalityServiceFactory(
            environment);
        url_ = environment->config.paymentGateway.url("/qr");
    }

    // One request's trip: published, answered on a later turn of the main queue.
    std::string generarQR() {
        auto answer = std::make_shared<std::optional<bus::ResponseMessage>>();
        bus::RequestMessage request("1", std::nullopt, std::string(kParameters));
        bus::Bus::bus()
            .publishAsync("generarQR", request)
            .subscribe([answer](const bus::ResponseMessage& r) { *answer = r; });
        if (!queue_->runUntil([&] { return answer->has_value(); }) || !(*answer)->result()) {
            throw std::runtime_error("generarQR was not answered with a QR");
        }
        return *(*answer)->result();
    }

    const std::string& url() const { return url_; }

  private:
    std::shared_ptr<platform::headless::ManualMainQueue> queue_ =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::string url_;
};

Gateways& gateways() {
    static Gateways shared;
    return shared;
}

size_t keep(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The floor: the gateway's request as the library sends it (the normalised body, the same
// headers), posted on one easy handle that keeps its connection between requests.
class RawPost {
  public:
    explicit RawPost(const std::string& url)
        : body_(
              foundation::record::write(foundation::record::read<corefunctionality::QRRequestChild>(
                  kParameters, foundation::record::Mode::Strict))) {
        easy_ = curl_easy_init();
        for (const std::string& header :
             {std::string("x-api-key: ") + kKey, std::string("Accept: application/json"),
              std::string("Content-Type: application/json"), std::string("Expect:")}) {
            headers_ = curl_slist_append(headers_, header.c_str());
        }
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROXY, "");
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.c_str());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &answer_);
    }
    ~RawPost() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(easy_);
    }

    const std::string& post() {
        answer_.clear();
        long status = 0;
        if (curl_easy_perform(easy_) != CURLE_OK ||
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
            status != 200) {
            throw std::runtime_error("the raw post failed");
        }
        return answer_;
    }

  private:
    std::string body_;
    std::string answer_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
};

void BM_GenerarQrTrip(benchmark::State& state) {
    const bench::QuietLog quiet;
    Gateways& shared = gateways();
    shared.generarQR();  // the connection made before the timed loop, as the floor's
    for (auto _ : state) benchmark::DoNotOptimize(shared.generarQR());
}

void BM_FloorRawCurlPostReusedConnection(benchmark::State& state) {
    RawPost raw(gateways().url());
    raw.post();
    for (auto _ : state) benchmark::DoNotOptimize(raw.post());
}

BENCHMARK(BM_GenerarQrTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorRawCurlPostReusedConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

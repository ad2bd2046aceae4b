// Any answer (status, content type, body) to every request of the catalogue client, the
// identity client and the payment gateway clients: each request settles exactly once, no
// failure escapes, and no log line shows the token, password or key of a request.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.hpp"
#include "appmanagement/catalogue/periphery/service/SivlanService.hpp"
#include "corefunctionality/periphery/service/SivlanApiClientService.hpp"
#include "corefunctionality/periphery/service/SivlanCheckBalanceService.hpp"
#include "corefunctionality/periphery/service/SivlanRechargeService2.hpp"
#include "corefunctionality/periphery/service/SivlanValidateService.hpp"
#include "login/periphery/service/SivlanAuthenticateService.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualMainQueue.hpp"

using namespace tarvo;
using fuzzing::require;

namespace {

// Chosen at start, so that a line that shows it took it from a request. libFuzzer can still
// learn it from the comparisons it watches, so answers that hold it are skipped.
const std::string kSecret = [] {
    // Runs once during static initialization, so all runs in one process share the same value and
    // the log check can search for it as one fixed string.
    std::random_device random;
    return "Fz-" + std::to_string(random()) + "-" + std::to_string(random());
}();

// Answers every request with the fuzzer's answer, on the main queue's next turn.
class ScriptedHttpClient final : public platform::HttpClient {
  public:
    ScriptedHttpClient(std::shared_ptr<platform::MainQueue> queue, platform::HttpResponse answer)
        : queue_(std::move(queue)), answer_(std::move(answer)) {}
    // The request itself is ignored. The answer is copied into the posted task, so the task needs
    // nothing from this client once send returns, and the completion is never called from inside
    // send.
    void send(platform::HttpRequest, Completion completion) override {
        queue_->post([completion = std::move(completion), answer = answer_] {
            completion(platform::HttpResult::of(answer));
        });
    }

  private:
    std::shared_ptr<platform::MainQueue> queue_;
    platform::HttpResponse answer_;
};

// Takes three bytes, two for the status and one for the content type, and leaves the rest as the
// body. Input that has run out reads as zeros, which gives status 100, application/json and an
// empty body.
platform::HttpResponse answerOf(fuzzing::Input& in) {
    static const char* const kTypes[] = {"application/json", "application/json; charset=utf-8",
                                         "text/plain", "text/html",
                                         "application/json; charset=iso-8859-1", ""};
    platform::HttpResponse r;
    // Keeps the status between 100 and 599: two bytes of 1 make 257 and so status 357, while two
    // bytes of 2 make 514, which wraps to 114.
    r.status = 100 + (in.byte() * 256 + in.byte()) % 500;
    const char* type = kTypes[in.byte() % 6];
    // The empty entry stands for an answer with no Content-Type header at all, not one with an
    // empty value.
    if (*type) r.headers.push_back({"Content-Type", type});
    // Copied because rest() is only a view of the fuzzer's buffer. Zero bytes stay in the body, as
    // text() is not used here.
    r.body = std::string(in.rest());
    return r;
}

// The state of one run. The subscriptions capture this World's address to count in settled, so it
// must stay in place and outlive the queued tasks; the request functions therefore take it by
// reference and drain the queue before they return.
struct World {
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<platform::HttpClient> client;
    platform::SdkConfig config;
    int settled = 0;
    int expected = 0;

    // A value and a failure both count as settling, so a refused or unreadable answer is as good
    // as a success. A request that stays silent leaves settled behind expected.
    template <class T>
    void expectOne(foundation::rx::Single<T> single) {
        ++expected;
        single.subscribe([this](const T&) { ++settled; },
                         [this](const foundation::Failure&) { ++settled; });
    }
    // Only values are counted here: a stream that emits nothing leaves settled one short, and one
    // that emits twice puts it one over.
    template <class T>
    void expectOne(foundation::rx::Observable<T> stream) {
        ++expected;
        stream.subscribe([this](const T&) { ++settled; });
    }
};

// Starts ten requests before any is answered, then drains the queue while the service and
// dispatcher are still alive.
void catalogue(World& w) {
    auto dispatcher = std::make_shared<appmanagement::ApplicationDispatcher>(w.queue);
    appmanagement::SivlanService s(w.client, dispatcher, w.config);
    w.expectOne(s.getAppConfiguration("a1", "h", kSecret));
    w.expectOne(s.getAppConfiguration("a1", "h", ""));
    w.expectOne(s.getConfiguration("a1", "h"));
    w.expectOne(s.getBasicConfiguration("basicConfiguration-a1"));
    w.expectOne(s.getAppsList("u1", "o1", kSecret));
    w.expectOne(s.getAppsListString("u1"));
    w.expectOne(s.installApplication("u1", "a1", kSecret));
    w.expectOne(s.getAllAppsList("u1", "o1", kSecret));
    w.expectOne(s.getAllApplicationsListByOrganizationId("o1"));
    w.expectOne(s.getDefaultAppsList("o1"));
    w.queue->runUntilIdle();
}

// The environment is filled before the service is built from it, and w.config must already hold
// its addresses and key when it is assigned here.
void identity(World& w) {
    auto environment = std::make_shared<login::LoginEnvironment>();
    environment->config = w.config;
    environment->applicationDispatcher =
        std::make_shared<platform::MainThreadDispatcher>("applicationDispatcher", w.queue);
    environment->httpClient = w.client;
    login::SivlanAuthenticateService s("https://identity.test/dev", environment);
    login::TokenData token;
    // Both tokens carry the secret, so a log line that shows either one is caught.
    token.accessToken = kSecret;
    token.refreshToken = kSecret;
    w.expectOne(s.login("ana", kSecret, std::nullopt, nullptr));
    w.expectOne(s.refreshToken(token, nullptr));
    w.expectOne(s.userInfo(token, true));
    w.expectOne(s.changePassword(kSecret, kSecret, token, nullptr));
    w.expectOne(s.confirmForgotPassword("ana", kSecret, kSecret));
    w.expectOne(s.forgotPassword("ana", std::nullopt, std::nullopt));
    w.expectOne(s.logout(token, nullptr));
    w.expectOne(s.queryMetadataFromProfile("id-1", std::nullopt, token));
    w.expectOne(s.sendVerificationCode("ana"));
    w.queue->runUntilIdle();
}

void gateways(World& w) {
    auto dispatcher = std::make_shared<platform::MainThreadDispatcher>("dispatcher", w.queue);
    corefunctionality::SivlanApiClientService qr(w.client, dispatcher, w.config);
    corefunctionality::SivlanValidateService validate(w.client, dispatcher, w.config);
    corefunctionality::SivlanRechargeService2 recharge(w.client, dispatcher, w.config);
    corefunctionality::SivlanCheckBalanceService balance(w.client, dispatcher, w.config);
    w.expectOne(qr.getQR(R"({"content":"c","format":"png","width":1,"height":1,)"
                         R"("darkColor":"#000","backgroundColor":"#fff"})"));
    corefunctionality::ExternalValidationRequest v;
    v.configId = "c1";
    v.json = "{}";
    w.expectOne(validate.externalValidation(v));
    w.expectOne(recharge.recharge(corefunctionality::RechargeRequest("{}"), kSecret));
    corefunctionality::CheckBalanceRequest b;
    b.serviceId = "s1";
    b.contractNumber = "..";
    w.expectOne(balance.checkBalance(b, kSecret));
    w.queue->runUntilIdle();
}

}  // namespace

// For example, the bytes 1, 1, 1, 2 and the text "hi" run the identity requests against status
// 357, text/plain and the body "hi". Nothing here catches exceptions, so one that escapes a client
// ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const int which = in.byte() % 3;
    // Capture starts before any client exists, so what they log while being built is checked too.
    platform::headless::ScopedLogCapture log;
    World w;
    platform::HttpResponse answer = answerOf(in);
    // Otherwise a client that logs part of an answer would fail the check below without having
    // leaked anything from its request.
    if (answer.body.find(kSecret) != std::string::npos) return 0;
    w.client = std::make_shared<ScriptedHttpClient>(w.queue, std::move(answer));
    for (auto* endpoint : {&w.config.catalogue, &w.config.configuration, &w.config.identity,
                           &w.config.metadataAndPin, &w.config.paymentGateway,
                           &w.config.rechargeGateway, &w.config.balanceService}) {
        endpoint->baseUrl = "https://backend.test";
    }
    w.config.apiGatewayKey = kSecret;
    switch (which) {
        case 0:
            catalogue(w);
            break;
        case 1:
            identity(w);
            break;
        default:
            gateways(w);
    }
    // Holds only once the queue is idle, which each of the three functions ensures before
    // returning.
    require(w.settled == w.expected);
    for (const auto& line : log->lines()) require(line.find(kSecret) == std::string::npos);
    return 0;
}

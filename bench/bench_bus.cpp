// One request/answer trip on the bus next to the same trip built on libsigc++ 3 and on
// Boost.Signals2, in the same program: the caller makes a request (id and parameters), listens
// on the request's own answer channel, publishes it on a topic with one handler subscribed once;
// the handler answers on that channel and the caller keeps the first answer. A bare
// std::function call through a hash map is the floor of any topic dispatch.
//
// Each benchmark also reports `allocs`: the heap allocations of one trip, counted outside the
// timed loop.

#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <boost/signals2/signal.hpp>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "Allocations.hpp"
#include "bus/service/Bus.hpp"

namespace {

using tarvo::bus::Bus;
using tarvo::bus::RequestMessage;
using tarvo::bus::ResponseMessage;
namespace rx = tarvo::foundation::rx;

const std::string kTopic = "BENCH_TOPIC";
const std::string kParameters = R"({"userId":"ana","organizationId":"org-1"})";
const std::string kResult = R"({"response":true})";

// Runs `trip` in the timed loop, then once more with allocations counted.
template <class Trip>
void measure(benchmark::State& state, Trip trip) {
    for (auto _ : state) trip();
    trip();  // warm (first-use allocations are not the trip's)
    tarvo::bench::AllocationScope scope;
    trip();
    state.counters["allocs"] = static_cast<double>(scope.allocations());
}

// --- ours -----------------------------------------------------------------------------------

void subscribeOnce() {
    static const bool subscribed = [] {
        Bus::bus().subscribe(kTopic, [](const RequestMessage& request) {
            return rx::Single<ResponseMessage>::just(ResponseMessage(request.id(), kResult));
        });
        return true;
    }();
    (void)subscribed;
}

void BM_BusTrip(benchmark::State& state) {
    subscribeOnce();
    Bus& bus = Bus::bus();
    measure(state, [&] {
        RequestMessage request("1", std::nullopt, kParameters);
        std::optional<ResponseMessage> answer;
        bus.publishAsync(kTopic, request).subscribe([&](const ResponseMessage& r) {
            if (!answer) answer = r;
        });
        request.complete();
        benchmark::DoNotOptimize(answer);
    });
}

// --- peers: the same trip over signal libraries -----------------------------------------------

struct PeerResponse {
    std::optional<std::string> id;
    std::optional<std::string> result;
};

template <template <class> class Signal>
struct PeerRequest {
    std::string id;
    std::optional<std::string> headers;
    std::optional<std::string> parameters;
    Signal<void(const PeerResponse&)> answers;  // the request's own answer channel
};

template <class Sig>
using SigcSignal = sigc::signal<Sig>;
template <class Sig>
using Signals2Signal = boost::signals2::signal<Sig>;

// Topics by name, each a signal with its handlers; the handler is connected once.
template <template <class> class Signal>
class PeerBus {
  public:
    using Request = PeerRequest<Signal>;
    PeerBus() {
        topics_[kTopic].connect([](Request& request) {
            request.answers(PeerResponse{request.id, kResult});
        });
    }
    void publish(const std::string& topic, Request& request) { topics_.at(topic)(request); }

  private:
    std::unordered_map<std::string, Signal<void(Request&)>> topics_;
};

template <template <class> class Signal>
void peerTrip(benchmark::State& state) {
    PeerBus<Signal> bus;
    measure(state, [&] {
        PeerRequest<Signal> request{"1", std::nullopt, kParameters, {}};
        std::optional<PeerResponse> answer;
        request.answers.connect([&](const PeerResponse& r) {
            if (!answer) answer = r;
        });
        bus.publish(kTopic, request);
        benchmark::DoNotOptimize(answer);
    });
}

void BM_SigcTrip(benchmark::State& state) {
    peerTrip<SigcSignal>(state);
}
void BM_Signals2Trip(benchmark::State& state) {
    peerTrip<Signals2Signal>(state);
}

void BM_FloorFunctionThroughHashMap(benchmark::State& state) {
    std::unordered_map<std::string, std::function<std::string(const std::string&)>> handlers;
    handlers.emplace(kTopic, [](const std::string& id) { return id; });
    measure(state, [&] {
        std::string answer = handlers.find(kTopic)->second("1");
        benchmark::DoNotOptimize(answer);
    });
}

BENCHMARK(BM_BusTrip);
BENCHMARK(BM_SigcTrip);
BENCHMARK(BM_Signals2Trip);
BENCHMARK(BM_FloorFunctionThroughHashMap);

}  // namespace

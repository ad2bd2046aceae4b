// Publish-and-answer on the bus against the floor of a bare std::function call through a
// hash map (what any topic dispatch costs at least).

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "bus/service/Bus.hpp"

namespace {

using tarvo::bus::Bus;
using tarvo::bus::RequestMessage;
using tarvo::bus::ResponseMessage;
namespace rx = tarvo::foundation::rx;

void BM_PublishAsyncFirstAnswer(benchmark::State& state) {
    Bus& bus = Bus::bus();
    bus.subscribe("BENCH_TOPIC", [](const RequestMessage& request) {
        return rx::Single<ResponseMessage>::just(ResponseMessage(request.id(), "{\"ok\":true}"));
    });
    for (auto _ : state) {
        RequestMessage request("1", std::nullopt, "{}");
        const ResponseMessage* firstAnswer = nullptr;
        ResponseMessage answer;
        bus.publishAsync("BENCH_TOPIC", request).subscribe([&](const ResponseMessage& r) {
            if (!firstAnswer) {
                answer = r;
                firstAnswer = &answer;
            }
        });
        request.complete();
        benchmark::DoNotOptimize(firstAnswer);
    }
}
BENCHMARK(BM_PublishAsyncFirstAnswer);

void BM_FloorFunctionThroughHashMap(benchmark::State& state) {
    std::unordered_map<std::string, std::function<std::string(const std::string&)>> handlers;
    handlers.emplace("bench_topic", [](const std::string& id) { return id; });
    const std::string topic = "bench_topic";
    for (auto _ : state) {
        std::string answer = handlers.find(topic)->second("1");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_FloorFunctionThroughHashMap);

}  // namespace

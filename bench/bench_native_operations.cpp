// The minimal screen's contacts answer for an address book of 10,000 entries: a "getContacts"
// request published on the bus as the bridge sends it, the book read from an in-memory store,
// the list written, encoded and answered. Beside it, in the same program:
//   - ListTextThenEncoded: the answer made the plain way, a list of maps read from the book,
//     the whole list text written, then its base64 (how the answer was made before it was
//     streamed; it is what the answer is checked against in the tests);
//   - ListWrittenAndEncodedFloor: the bare work on a list already in hand, the list text and
//     its base64.
// Each reports the heap allocations and the peak of live heap bytes of one answer (counted
// outside the timed loop). Target: the answer's median ≤ 10 ms.
//   build/bench/bench_native_operations --benchmark_repetitions=10
//   --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "Allocations.hpp"
#include "BenchQuiet.hpp"
#include "bus/service/Bus.hpp"
#include "minimalviewframe/view/NativeOperations.hpp"
#include "platform/headless/InMemoryContactStore.hpp"
#include "resourcedevice/ContactsFunctionalityService.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace {

using namespace tarvo;
using minimalviewframe::NativeOperations;

constexpr int kEntries = 10000;

struct NoScreen final : NativeOperations::Screen {
    std::shared_ptr<platform::ui::ViewController> hostController() override { return nullptr; }
    platform::ui::ViewController& alertPresenter() override { return *presenter; }
    void setTextFieldProperties() override {}
    void closeTextFieldKeyboard() override {}
    std::shared_ptr<platform::ui::ViewController> presenter;
};

// 10,000 contacts of one number each, with names and numbers as a phone keeps them.
std::shared_ptr<platform::headless::InMemoryContactStore> book() {
    auto store = std::make_shared<platform::headless::InMemoryContactStore>();
    const std::string container = store->addContainer();
    for (int i = 0; i < kEntries; ++i) {
        store->addContact(container, {"Nombre " + std::to_string(i),
                                      "Apellido Pérez",
                                      {"+52 55 " + std::to_string(10000000 + i)}});
    }
    return store;
}

// One answer made outside the timed loop with its allocations counted; `answer` returns the
// answer's size.
void reportMemory(benchmark::State& state, const std::function<std::size_t()>& answer) {
    std::size_t size = 0;
    double peak = 0;
    double allocations = 0;
    {
        tarvo::bench::AllocationScope scope;
        size = answer();
        peak = static_cast<double>(scope.peakBytes());
        allocations = static_cast<double>(scope.allocations());
    }
    if (size == 0) state.SkipWithError("no answer");
    state.counters["answerMB"] = static_cast<double>(size) / 1e6;
    state.counters["peakMB"] = peak / 1e6;
    state.counters["allocs"] = allocations;
}

void ContactsAnswer(benchmark::State& state) {
    bench::QuietLog quiet;
    auto env = std::make_shared<platform::ui::ScreenEnvironment>();
    env->contactStore = book();
    NoScreen screen;
    screen.presenter =
        std::make_shared<platform::ui::ViewController>(*platform::ui::Coder::empty(), env);
    NativeOperations operations(screen, env);
    operations.executeFunctionalView();
    const std::string topic(NativeOperations::kTopic);
    const auto answer = [&] {
        std::size_t size = 0;
        bus::RequestMessage request("11", std::nullopt, R"({"typeOperation":"getContacts"})");
        bus::Bus::bus()
            .publishAsync(topic, request)
            .subscribe([&](const bus::ResponseMessage& heard) { size = heard.result()->size(); });
        return size;
    };
    for (auto _ : state) benchmark::DoNotOptimize(answer());
    reportMemory(state, answer);
}

void ListTextThenEncoded(benchmark::State& state) {
    bench::QuietLog quiet;
    const auto store = book();
    const auto answer = [&] {
        const auto contacts = resourcedevice::ContactsFunctionalityService(store).getContacts();
        const std::string list = NativeOperations::contactListText(contacts);
        std::string result;
        result.reserve(12 + (list.size() + 2) / 3 * 4);
        result = R"({"data":")";
        viewframe::appendBase64(result, list);
        result += R"("})";
        return result.size();
    };
    for (auto _ : state) benchmark::DoNotOptimize(answer());
    reportMemory(state, answer);
}

void ListWrittenAndEncodedFloor(benchmark::State& state) {
    bench::QuietLog quiet;
    const auto contacts = resourcedevice::ContactsFunctionalityService(book()).getContacts();
    const auto answer = [&] {
        return NativeOperations::encodeString(NativeOperations::contactListText(contacts)).size();
    };
    for (auto _ : state) benchmark::DoNotOptimize(answer());
    reportMemory(state, answer);
}

BENCHMARK(ContactsAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(ListTextThenEncoded)->Unit(benchmark::kMillisecond);
BENCHMARK(ListWrittenAndEncodedFloor)->Unit(benchmark::kMillisecond);

}  // namespace

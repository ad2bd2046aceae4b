// The minimal screen's contacts answer for an address book of 10,000 entries: a "getContacts"
// request published on the bus as the bridge sends it, the book read from an in-memory store,
// the list written, encoded and answered. The floor is the bare work on the same list: the
// JSON objects joined and the base64 of the result. Target: the answer's median ≤ 10 ms.
//   build/bench/bench_native_operations --benchmark_repetitions=10
//   --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchQuiet.hpp"
#include "bus/service/Bus.hpp"
#include "minimalviewframe/view/NativeOperations.hpp"
#include "platform/headless/InMemoryContactStore.hpp"
#include "resourcedevice/ContactsFunctionalityService.hpp"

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
    std::size_t size = 0;
    for (auto _ : state) {
        bus::RequestMessage request("11", std::nullopt, R"({"typeOperation":"getContacts"})");
        bus::Bus::bus()
            .publishAsync(topic, request)
            .subscribe([&](const bus::ResponseMessage& answer) { size = answer.result()->size(); });
    }
    if (size == 0) state.SkipWithError("no answer");
    state.counters["answer_bytes"] = static_cast<double>(size);
}

void ListWrittenAndEncodedFloor(benchmark::State& state) {
    bench::QuietLog quiet;
    const auto contacts = resourcedevice::ContactsFunctionalityService(book()).getContacts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            NativeOperations::encodeString(NativeOperations::contactListText(contacts)));
    }
}

BENCHMARK(ContactsAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(ListWrittenAndEncodedFloor)->Unit(benchmark::kMillisecond);

}  // namespace

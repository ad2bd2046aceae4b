// What a log line costs to make: the library's words with values, outside values hidden as
// their length and a keyed hash, outside JSON walked once. Each case prints a different text
// every iteration (64 variants in turn), so nothing made before can be reused. The floor is the
// same line written unmasked: its text copied to the sink.
//
// BM_LineCost/<case>: a short status line, a line of key=value pairs, a 2 KB JSON answer and a
// 16 KB list, per input byte. BM_Growth/<shape>/<bytes>: one outside value of a shape from 1 KB
// to 1 MB; the cost per byte stays flat (no shape costs more than its length).
// BM_StatusLines/threads:<n>: the short status line printed on 1, 2, 4 and 8 threads at once
// into a sink that takes no lock, real time per line of all threads: lines take no shared lock
// on their way, so four threads print close to four times the lines of one.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/LogLine.hpp"

namespace {

using namespace tarvo;
using platform::json;
using platform::shown;
using platform::token;

// Takes each line and keeps nothing, as a host's sink that writes elsewhere.
class DroppingLog final : public platform::Log {
  public:
    void line(platform::LogLevel, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
        bytes += text.size();
    }
    std::size_t bytes = 0;
};

class Sink {
  public:
    Sink() : log_(std::make_shared<DroppingLog>()) {
        previous_ = platform::Log::setCurrent(log_);
        threshold_ = platform::Log::threshold();
        platform::Log::setThreshold(platform::LogThreshold::info);
    }
    ~Sink() {
        platform::Log::setCurrent(previous_);
        platform::Log::setThreshold(threshold_);
    }

  private:
    std::shared_ptr<DroppingLog> log_;
    std::shared_ptr<platform::Log> previous_;
    platform::LogThreshold threshold_;
};

constexpr int kVariants = 64;

// The short status line: an outside value, a name, three numbers.
void printStatusLine(std::size_t v, const std::vector<std::string>& users) {
    platform::printLine("HTTP {} on {} for {} in {} ms", 200 + static_cast<int>(v),
                        shown("GET_APPLICATIONS"), users[v], 12 + v);
}

std::vector<std::string> variantsOf(const std::string& prefix) {
    std::vector<std::string> all;
    for (int v = 0; v < kVariants; ++v) all.push_back(prefix + std::to_string(v));
    return all;
}

std::string appRecord(int i) {
    return R"({"idApp":"app-)" + std::to_string(i) + R"(","name":"Recargas )" + std::to_string(i) +
           R"(","version":"1.0.)" + std::to_string(i % 10) +
           R"(","url":"https://apps.example/r/index.html","isDefault":true,"owner":"Anacleta Zumarraga"})";
}

std::string jsonOfBytes(std::size_t bytes, int variant) {
    std::string out = "[";
    for (int i = variant; out.size() < bytes; ++i) out += (out.size() > 1 ? "," : "") + appRecord(i);
    return out + "]";
}

std::vector<std::string> variants(std::size_t bytes, std::string (*make)(std::size_t, int)) {
    std::vector<std::string> all;
    for (int v = 0; v < kVariants; ++v) all.push_back(make(bytes, v));
    return all;
}

std::string proseOfBytes(std::size_t bytes, int variant) {
    std::string out;
    for (int i = variant; out.size() < bytes; ++i)
        out += "Pago " + std::to_string(i) + " de 1,250.00 MXN a Anacleta el 15.01.1990 con 5512349876. ";
    return out;
}

// Numbers joined by single spaces, the last one carrying letters.
std::string spacedNumbersOfBytes(std::size_t bytes, int variant) {
    std::string out;
    for (int i = variant; out.size() < bytes; ++i) out += std::to_string(i % 10) + " ";
    return out + "42ms";
}

// A key=value pair followed by a run of blanks, commas and semicolons.
std::string pairThenSeparatorsOfBytes(std::size_t bytes, int variant) {
    std::string out = "token=" + std::to_string(variant) + "abc";
    while (out.size() < bytes) out += " ,;";
    return out;
}

// The most values per byte JSON can hold: each one hashed.
std::string tinyValuesOfBytes(std::size_t bytes, int variant) {
    std::string out = "[" + std::to_string(variant % 10);
    while (out.size() < bytes) out += ",1";
    return out + "]";
}

// Nesting as deep as the text is long, then not JSON at its last byte: walked, taken back,
// hashed whole.
std::string deepThenBrokenOfBytes(std::size_t bytes, int variant) {
    std::string out(bytes / 2, '[');
    out += std::to_string(variant % 10);
    out += std::string(bytes / 2 - 1, ']');
    return out + "}";
}

void BM_FloorWriteUnmasked(benchmark::State& state) {
    const Sink sink;
    const auto texts = variants(static_cast<std::size_t>(state.range(0)), jsonOfBytes);
    auto log = platform::Log::current();
    std::size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        // The line a log without masking would write: the words and the text, one copy.
        std::string line = "respuesta:";
        line.append(text, 0, std::min(text.size(), platform::kMaxLineBytes));
        log->line(platform::LogLevel::info, line);
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FloorWriteUnmasked)->Arg(2048)->Arg(16384);

enum class Case { status, pairs, answer, list };

void BM_LineCost(benchmark::State& state) {
    const Sink sink;
    const auto which = static_cast<Case>(state.range(0));
    const auto answers = variants(2048, jsonOfBytes);
    const auto lists = variants(16384, jsonOfBytes);
    const auto users = variantsOf("ana");
    const auto apps = variantsOf("app-");
    std::size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const std::size_t v = i++ % kVariants;
        switch (which) {
            case Case::status:
                printStatusLine(v, users);
                bytes += 40;
                break;
            case Case::pairs:
                platform::printLine("user={} idApp={} phone={} status={}", users[v], token(apps[v]),
                                    std::string_view("5512349876"), token("OK"));
                bytes += 60;
                break;
            case Case::answer:
                platform::printLine("respuesta:{}", json(answers[v]));
                bytes += answers[v].size();
                break;
            case Case::list:
                platform::printLine("{}", json(lists[v]));
                bytes += lists[v].size();
                break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineCost)
    ->ArgName("case")
    ->Arg(static_cast<int>(Case::status))
    ->Arg(static_cast<int>(Case::pairs))
    ->Arg(static_cast<int>(Case::answer))
    ->Arg(static_cast<int>(Case::list));

// Takes each line and writes nothing anywhere: no lock, no shared counter, so what threads
// printing at once share is only the library's path.
class NoLockLog final : public platform::Log {
  public:
    void line(platform::LogLevel, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
};

void BM_StatusLines(benchmark::State& state) {
    // The first thread installs the sink before the threads start their loops together and puts
    // the previous one back after they all stop.
    static std::shared_ptr<platform::Log> previous;
    if (state.thread_index() == 0) {
        previous = platform::Log::setCurrent(std::make_shared<NoLockLog>());
        platform::Log::setThreshold(platform::LogThreshold::info);
    }
    const auto users = variantsOf("ana");
    std::size_t i = 0;
    for (auto _ : state) printStatusLine(i++ % kVariants, users);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) platform::Log::setCurrent(std::exchange(previous, nullptr));
}
BENCHMARK(BM_StatusLines)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

enum class Shape { json, prose, spacedNumbers, pairThenSeparators, tinyValues, deepThenBroken };

void BM_Growth(benchmark::State& state) {
    const Sink sink;
    const auto shape = static_cast<Shape>(state.range(0));
    const auto size = static_cast<std::size_t>(state.range(1));
    constexpr std::array<std::string (*)(std::size_t, int), 6> makers = {
        jsonOfBytes, proseOfBytes, spacedNumbersOfBytes, pairThenSeparatorsOfBytes,
        tinyValuesOfBytes, deepThenBrokenOfBytes};
    std::vector<std::string> texts;
    for (int v = 0; v < (size > (64u << 10) ? 4 : kVariants); ++v)
        texts.push_back(makers[static_cast<std::size_t>(shape)](size, v));
    std::size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        // Text that is JSON goes in as JSON, any other as plain outside text, as call sites do.
        if (shape == Shape::json || shape == Shape::tinyValues || shape == Shape::deepThenBroken)
            platform::printLine("parametros:{}", json(text));
        else
            platform::printLine("parametros:{}", text);
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Growth)
    ->ArgNames({"shape", "bytes"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1 << 10, 16 << 10, 256 << 10, 1 << 20}});

}  // namespace

// What a web view's table of documents costs a message and its answer after many documents:
// the message's document looked up (the view numbers its sender) and the answer's identity read
// back, after 10 documents and after 100,000 (half reloaded, half left for the back-forward
// cache), measured in the same run, so the target is their ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/PageDocuments.hpp"

namespace {

using tarvo::platform::PageDocuments;

// An identity as the page's scripts make one: 32 hexadecimal digits.
std::string identity(std::uint64_t n) {
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), '0') + text;
}

void BM_MessageAndAnswerAfterDocumentsSeen(benchmark::State& state) {
    const auto seen = static_cast<std::uint64_t>(state.range(0));
    PageDocuments documents;
    for (std::uint64_t n = 0; n < seen; ++n) {
        documents.shown(identity(n));
        if (n % 2 == 1) documents.cached(identity(n));
    }
    const std::string shown = identity(seen);
    const std::uint64_t number = documents.shown(shown);
    if (documents.size() > 1 + PageDocuments::kCachedBound + PageDocuments::kLeftBound) {
        throw std::runtime_error("kept");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(documents.sender(shown));
        benchmark::DoNotOptimize(documents.identityOf(number));
    }
}
BENCHMARK(BM_MessageAndAnswerAfterDocumentsSeen)->Arg(10)->Arg(100000);

}  // namespace

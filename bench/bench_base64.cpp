// Base64 image decoding of a 1 MiB image: our decoder on the bare text, and an image text's
// whole way to its bytes (a PNG data URL: the prefix removed, the text checked for repair and
// decoded), next to OpenSSL's EVP_DecodeBlock decoding the same bare text into a buffer made
// for it (the peer).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "viewframe/imagenative/Base64.hpp"
#include "viewframe/imagenative/NativeImage.hpp"

namespace {

using namespace tarvo::viewframe;

constexpr std::size_t kImageBytes = 1 << 20;

const std::string& imageBytes() {
    static const std::string bytes = [] {
        std::mt19937 random(7);
        std::string out(kImageBytes, '\0');
        for (char& c : out) c = static_cast<char>(random());
        return out;
    }();
    return bytes;
}

const std::string& bareText() {
    static const std::string text = encodeBase64(imageBytes());
    return text;
}

void BM_DecodeBase64(benchmark::State& state) {
    if (decodeBase64(bareText()) != imageBytes()) throw std::runtime_error("decoded wrong");
    for (auto _ : state) benchmark::DoNotOptimize(decodeBase64(bareText()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bareText().size()));
}

void BM_ImageTextToBytes(benchmark::State& state) {
    const std::string dataUrl = "data:image/png;base64," + bareText();
    if (NativeImage::bytesOf(dataUrl) != std::optional<std::string>(imageBytes())) {
        throw std::runtime_error("decoded wrong");
    }
    for (auto _ : state) benchmark::DoNotOptimize(NativeImage::bytesOf(dataUrl));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bareText().size()));
}

// The peer answers whole groups, padding included (two zero bytes here, since 2^20 is not a
// multiple of three); the bytes are the same.
std::string openSslDecode(const std::string& text) {
    std::string out(text.size() / 4 * 3, '\0');
    const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
    if (size < 0) throw std::runtime_error("EVP_DecodeBlock failed");
    out.resize(static_cast<std::size_t>(size));
    return out;
}

void BM_PeerOpenSslDecodeBlock(benchmark::State& state) {
    if (openSslDecode(bareText()).compare(0, kImageBytes, imageBytes()) != 0) {
        throw std::runtime_error("the peer decoded wrong");
    }
    for (auto _ : state) benchmark::DoNotOptimize(openSslDecode(bareText()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bareText().size()));
}

BENCHMARK(BM_DecodeBase64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageTextToBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerOpenSslDecodeBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

// What a picker does with a picked photo: a decoded 4000x3000 picture scaled to 20 points at
// 10 pixels a point (`resizer`), encoded as JPEG at best quality and as base64. Target: a
// median of 40 ms or less. The floor is the scaling alone, the step every pick pays.
//   build/bench/bench_pickerimage --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "platform/ImageCodec.hpp"
#include "toolscreens/ImageScaling.hpp"

namespace {

using tarvo::platform::ui::Image;

// A photo-like picture: smooth gradients with some texture, so JPEG has work to do.
const Image& photo() {
    static const Image image = [] {
        Image out = Image::filled(4000, 3000, 0, 0, 0);
        for (int y = 0; y < 3000; ++y) {
            for (int x = 0; x < 4000; ++x) {
                auto* p = &out.rgba[(static_cast<std::size_t>(y) * 4000 + x) * 4];
                p[0] = static_cast<std::uint8_t>((x * 255) / 4000);
                p[1] = static_cast<std::uint8_t>((y * 255) / 3000);
                p[2] = static_cast<std::uint8_t>(((x ^ y) & 0x3F) + 96);
            }
        }
        return out;
    }();
    return image;
}

void BM_PickedPhotoToBase64Jpeg(benchmark::State& state) {
    const auto codec = tarvo::platform::makePlatformImageCodec();
    for (auto _ : state) {
        const Image scaled = tarvo::toolscreens::resizer(photo(), 20.0, *codec);
        benchmark::DoNotOptimize(tarvo::toolscreens::jpegBase64(scaled, *codec));
    }
}
BENCHMARK(BM_PickedPhotoToBase64Jpeg)->Unit(benchmark::kMillisecond);

void BM_ScalingFloor(benchmark::State& state) {
    const auto codec = tarvo::platform::makePlatformImageCodec();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvo::toolscreens::resizer(photo(), 20.0, *codec));
    }
}
BENCHMARK(BM_ScalingFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// Card-rectangle detection on a 1280x720 frame holding a drawn card (OpenCV's default threads).
//   build/bench/bench_processimage --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "camera/ProcessImage.hpp"
#include "platform/Log.hpp"

namespace {

using tarvo::camera::ImageHandOver;
using tarvo::camera::ProcessImage;
using tarvo::platform::ui::Image;

const Image& frame() {
    static const Image image = [] {
        const auto processing = tarvo::platform::makePlatformImageProcessing();
        return processing->fillQuadrilateral(Image::filled(1280, 720, 40, 40, 40),
                                             {{420, 520}, {850, 500}, {860, 230}, {430, 210}},
                                             {0.85, 0.85, 0.85, 1.0});
    }();
    return image;
}

void BM_RectangleDetection(benchmark::State& state) {
    const ProcessImage process;
    const auto detector = process.highAccuracyRectangleDetector();
    for (auto _ : state) benchmark::DoNotOptimize(detector->featuresInImage(frame()));
}
BENCHMARK(BM_RectangleDetection)->Unit(benchmark::kMillisecond);

void BM_CaptureProcess(benchmark::State& state) {
    tarvo::platform::Log::setThreshold(tarvo::platform::LogThreshold::off);
    const ProcessImage process;
    const bool detect = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageHandOver cop(frame());
        state.ResumeTiming();
        benchmark::DoNotOptimize(process.captureProcess(cop, detect, nullptr));
    }
}
BENCHMARK(BM_CaptureProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

// Card-rectangle detection on a 1280x720 frame holding a drawn card, with OpenCV on one thread
// (argument 1) and on its default threads (argument 0). The floor is a copy of the frame, the
// least a call that answers a new frame does.
//   build/bench/bench_processimage --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "camera/ProcessImage.hpp"
#include "platform/ImageProcessing.hpp"
#include "platform/LogLine.hpp"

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

// 1: one thread; 0: OpenCV's default (a negative count restores it).
void useThreads(const benchmark::State& state) {
    cv::setNumThreads(state.range(0) == 1 ? 1 : -1);
}

void BM_RectangleDetection(benchmark::State& state) {
    useThreads(state);
    const ProcessImage process;
    const auto detector = process.highAccuracyRectangleDetector();
    for (auto _ : state) benchmark::DoNotOptimize(detector->featuresInImage(frame()));
}
BENCHMARK(BM_RectangleDetection)->ArgName("oneThread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CaptureProcess(benchmark::State& state) {
    tarvo::platform::Log::setThreshold(tarvo::platform::LogThreshold::off);
    useThreads(state);
    const ProcessImage process;
    const bool detect = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageHandOver cop(frame());
        state.ResumeTiming();
        benchmark::DoNotOptimize(process.captureProcess(cop, detect, nullptr));
    }
}
BENCHMARK(BM_CaptureProcess)
    ->ArgNames({"oneThread", "detect"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_FrameCopyFloor(benchmark::State& state) {
    for (auto _ : state) {
        Image copy = frame();
        benchmark::DoNotOptimize(copy.rgba.data());
    }
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// The ID-card scanner's pixel work on a 1280x720 frame of a phone's sensor.
//
// Preview: the worker's conversion of one frame for a 360 x 600 capture view (turned to
// portrait, cut to the view's aspect, scaled to one pixel a point), beside OpenCV doing the
// same with cv::rotate, a view of the band and cv::resize (the peer), and beside a copy of
// the frame (the floor: the least a job that answers a new image does).
//
// Still: the JPEG of a frame to the base64 PNG that the screen stores, for the 336 x 207.2534
// preview view of the 360 x 640 design screen, beside the codec work it cannot avoid (the
// JPEG decoded and a photo of the same size PNG-encoded: the floor).
//   build/bench/bench_idcard --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "camera/CardImage.hpp"
#include "platform/ImageCodec.hpp"

namespace {

using tarvo::platform::ui::Image;
using tarvo::platform::ui::Size;

constexpr Size kCaptureView{360, 600};
// A phone's sensor: the frames come a quarter turn from upright.
constexpr auto kSensor = tarvo::platform::CameraFrameOrientation::turnedAnticlockwise;
constexpr Size kPreviewView{336, 207.2534};

// A desk, a light card and a mark, with some texture so the codecs have work to do.
const Image& frame() {
    static const Image image = [] {
        Image f = Image::filled(1280, 720, 90, 110, 130);
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                auto* p = &f.rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
                const bool card = x >= 420 && x < 860 && y >= 130 && y < 590;
                const auto grain = static_cast<std::uint8_t>((x * 7 + y * 13) % 23);
                p[0] = static_cast<std::uint8_t>((card ? 220 : 90) + grain);
                p[1] = static_cast<std::uint8_t>((card ? 210 : 110) + grain);
                p[2] = static_cast<std::uint8_t>((card ? 190 : 130) + grain);
            }
        }
        return f;
    }();
    return image;
}

const tarvo::platform::ImageCodec& codec() {
    static const auto c = tarvo::platform::makePlatformImageCodec();
    return *c;
}

const std::string& jpeg() {
    static const std::string bytes = codec().encodeJpeg(frame(), 1.0);
    return bytes;
}

void BM_PreviewFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto image = tarvo::camera::previewFrame(frame(), kCaptureView, kSensor, codec());
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMillisecond);

void BM_PreviewFrameOpenCvPeer(benchmark::State& state) {
    const Image& f = frame();
    for (auto _ : state) {
        const cv::Mat sensor(f.pixelHeight, f.pixelWidth, CV_8UC4,
                             const_cast<std::uint8_t*>(f.rgba.data()));
        cv::Mat portrait;
        cv::rotate(sensor, portrait, cv::ROTATE_90_CLOCKWISE);
        const int band = static_cast<int>(portrait.cols * kCaptureView.height / kCaptureView.width);
        const cv::Mat cut = portrait(cv::Rect(0, (portrait.rows - band) / 2, portrait.cols, band));
        cv::Mat scaled;
        cv::resize(cut, scaled, cv::Size(360, 600), 0, 0, cv::INTER_AREA);
        Image out{scaled.cols, scaled.rows, 1.0, {}};
        out.rgba.assign(scaled.data, scaled.data + scaled.total() * 4);
        benchmark::DoNotOptimize(out.rgba.data());
    }
}
BENCHMARK(BM_PreviewFrameOpenCvPeer)->Unit(benchmark::kMillisecond);

void BM_FrameCopyFloor(benchmark::State& state) {
    for (auto _ : state) {
        Image copy = frame();
        benchmark::DoNotOptimize(copy.rgba.data());
    }
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMillisecond);

void BM_StillPhoto(benchmark::State& state) {
    for (auto _ : state) {
        auto photo = tarvo::camera::stillPhoto(jpeg(), kPreviewView, kSensor, codec());
        if (!photo) state.SkipWithError("no photo");
        benchmark::DoNotOptimize(photo);
    }
}
BENCHMARK(BM_StillPhoto)->Unit(benchmark::kMillisecond);

void BM_StillCodecFloor(benchmark::State& state) {
    const auto sized = tarvo::camera::stillPhoto(jpeg(), kPreviewView, kSensor, codec());
    for (auto _ : state) {
        auto decoded = codec().decode(jpeg());
        benchmark::DoNotOptimize(decoded);
        auto png = codec().encodePng(*sized->image);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_StillCodecFloor)->Unit(benchmark::kMillisecond);

}  // namespace

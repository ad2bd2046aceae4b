// The minimal bridge's createProfile path: read the page's envelope, read its 31-key
// arguments, build the 33-key bus request and write it. The reference is nlohmann::json
// parsing the same two texts, the envelope and then its arguments.
//
// The bridge's whole native side of one "getFavorites" call: `manager` reads the envelope and
// the arguments, the request is written and published on a topic that answers at once, and
// the success call is built with its escaped result and handed to the web view (one that only
// keeps the last script). The floor is the success call built alone.
//
// A page's native-operation request of 1 MB ("executeViewFunctionality") in each shape of
// tests/minimalviewframe/PageRequestShapes.hpp, from `manager` to the answer's script, with every
// line made and handed to a sink that drops it: the time the main queue is held by one such
// request. Target: at most 100 ms, whatever the shape.
//   build/bench/bench_minimal --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "../tests/minimalviewframe/PageRequestShapes.hpp"
#include "BenchQuiet.hpp"
#include "RecordingWebView.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "minimalviewframe/configuration/MinimalFactory.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"
#include "minimalviewframe/model/ios/IOSCreateProfile.hpp"
#include "minimalviewframe/model/ios/MinimalRequest.hpp"
#include "minimalviewframe/view/NativeOperations.hpp"
#include "platform/LogLine.hpp"

namespace {

using namespace tarvo::minimalviewframe;
using tarvo::foundation::record::Mode;

// A page's createProfile message: every key filled, as a profile form sends it.
const std::string& envelopeText() {
    static const std::string text = [] {
        const std::string args =
            R"({"username":"ana.gomez","mothersName":"López","name":"Ana","secondName":"María",)"
            R"("fathersName":"Gómez","genderKey":"F","gendervalue":"Femenino",)"
            R"("rfc":"GOMA800101XYZ","curp":"GOMA800101MDFRRN09","ine":"IDMEX1234567890",)"
            R"("street":"Paseo de la Reforma","externalNumber":"222","internalNumber":"12B",)"
            R"("neighborhoodId":"0915","neighborhood":"Juárez","cityId":"09","city":"CDMX",)"
            R"("postalCode":"06600","stateId":"09","state":"Ciudad de México","country":"MX",)"
            R"("birthDate":"315532800000","birthPlaceId":"09","birthPlace":"CDMX","terms":true,)"
            R"("email":"ana.gomez@example.mx","msisdn":"5512345678","alias":"ana",)"
            R"("profileImage":"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk",)"
            R"("question":"¿Color favorito?","answer":"azul"})";
        return tarvo::foundation::record::write(MinimalRequest{{}, "createProfile", args, "op-17"});
    }();
    return text;
}

void CreateProfilePath(benchmark::State& state) {
    for (auto _ : state) {
        const auto envelope = record::read<MinimalRequest>(envelopeText(), Mode::Strict);
        auto page = record::read<IOSCreateProfile>(envelope.args, Mode::Strict);
        benchmark::DoNotOptimize(record::write(MinimalFactory::profileRequest(std::move(page))));
    }
}

void StrictReadEnvelopeAndArguments(benchmark::State& state) {
    for (auto _ : state) {
        const auto envelope = record::read<MinimalRequest>(envelopeText(), Mode::Strict);
        benchmark::DoNotOptimize(record::read<IOSCreateProfile>(envelope.args, Mode::Strict));
    }
}

void NlohmannParseEnvelopeAndArguments(benchmark::State& state) {
    for (auto _ : state) {
        const auto envelope = nlohmann::json::parse(envelopeText());
        benchmark::DoNotOptimize(
            nlohmann::json::parse(envelope["args"].get_ref<const std::string&>()));
    }
}

// The catalogue's list of three favourites, as GET_FAVORITES answers it.
const std::string kFavorites =
    R"([{"userId":"ana","idApp":"app-1","data":"{\"name\":\"Recargas 'rápidas'\"}","id":"fav-3"},)"
    R"({"userId":"ana","idApp":"app-1","data":"{\"name\":\"Pagos\"}","id":"fav-2"},)"
    R"({"userId":"ana","idApp":"app-1","data":"{\"name\":\"Saldo\"}","id":"fav-1"}])";

const std::string kGetFavorites = tarvo::foundation::record::write(
    MinimalRequest{{}, "getFavorites", R"({"userId":"ana","idApp":"app-1","limit":5})", "op-17"});

void ManagerToSuccessScript(benchmark::State& state) {
    tarvo::bench::serveFixedAnswer("GET_FAVORITES", kFavorites);
    const tarvo::bench::QuietLog quiet;
    tarvo::bench::RecordingWebView view;
    JavascriptInjector injector(view, {}, true, std::nullopt);
    for (auto _ : state) {
        injector.manager(kGetFavorites);
        benchmark::DoNotOptimize(view.last.data());
    }
    if (view.last.rfind("executeReturnOperationSuccess('op-17','[", 0) != 0) {
        state.SkipWithError("no success call");
    }
}

void SuccessScriptAlone(benchmark::State& state) {
    for (auto _ : state) {
        std::string script = "executeReturnOperationSuccess('" +
                             tarvo::foundation::json::jsEscaped("op-17", tarvo::foundation::json::JsQuote::Single) +
                             "','" +
                             tarvo::foundation::json::jsEscaped(kFavorites, tarvo::foundation::json::JsQuote::Single) +
                             "')";
        benchmark::DoNotOptimize(script.data());
    }
}

// Every line is made; none is kept.
class DroppingLog final : public tarvo::platform::Log {
  public:
    void line(tarvo::platform::LogLevel, std::string_view) override {}
};

// Every line at the info threshold into a sink that drops it, for as long as it lives.
class EveryLineDropped {
  public:
    EveryLineDropped()
        : sink_(tarvo::platform::Log::setCurrent(std::make_shared<DroppingLog>())),
          threshold_(tarvo::platform::Log::threshold()) {
        tarvo::platform::Log::setThreshold(tarvo::platform::LogThreshold::info);
    }
    ~EveryLineDropped() {
        tarvo::platform::Log::setThreshold(threshold_);
        tarvo::platform::Log::setCurrent(sink_);
    }
    EveryLineDropped(const EveryLineDropped&) = delete;
    EveryLineDropped& operator=(const EveryLineDropped&) = delete;

  private:
    std::shared_ptr<tarvo::platform::Log> sink_;
    tarvo::platform::LogThreshold threshold_;
};

struct NoScreen final : NativeOperations::Screen {
    std::shared_ptr<tarvo::platform::ui::ViewController> hostController() override {
        return nullptr;
    }
    tarvo::platform::ui::ViewController& alertPresenter() override { return *presenter; }
    void setTextFieldProperties() override {}
    void closeTextFieldKeyboard() override {}
    std::shared_ptr<tarvo::platform::ui::ViewController> presenter;
};

void MegabyteRequestHeld(benchmark::State& state, testing::RequestShape shape) {
    const EveryLineDropped lines;
    auto env = std::make_shared<tarvo::platform::ui::ScreenEnvironment>();
    NoScreen screen;
    screen.presenter = std::make_shared<tarvo::platform::ui::ViewController>(
        *tarvo::platform::ui::Coder::empty(), env);
    NativeOperations operations(screen, env);
    operations.executeFunctionalView();
    tarvo::bench::RecordingWebView view;
    JavascriptInjector injector(view, {}, true, std::nullopt);
    const std::string body = tarvo::foundation::record::write(MinimalRequest{
        {}, "executeViewFunctionality", testing::requestArguments(shape, 1 << 20), "op-1"});
    for (auto _ : state) {
        injector.manager(body);
        benchmark::DoNotOptimize(view.last.data());
    }
    // The operation's answer, or the reason arguments that are no JSON object do not read.
    if (view.last.rfind("executeReturnOperationSuccess('op-1','", 0) != 0 &&
        view.last.rfind("executeReturnOperationFailed('op-1','", 0) != 0) {
        state.SkipWithError("no answer");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}

}  // namespace

// One run per shape, named after it.
const bool kMegabyteRequestsRegistered = [] {
    for (const auto shape : tarvo::minimalviewframe::testing::kRequestShapes) {
        const std::string name = "MegabyteRequestHeld/" +
                                 std::string(tarvo::minimalviewframe::testing::shapeName(shape));
        benchmark::RegisterBenchmark(name.c_str(), MegabyteRequestHeld, shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();
BENCHMARK(ManagerToSuccessScript);
BENCHMARK(SuccessScriptAlone);
BENCHMARK(CreateProfilePath);
BENCHMARK(StrictReadEnvelopeAndArguments);
BENCHMARK(NlohmannParseEnvelopeAndArguments);

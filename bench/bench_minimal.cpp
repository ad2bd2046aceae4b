// The minimal bridge's createProfile path: read the page's envelope, read its 31-key
// arguments, build the 33-key bus request and write it. The reference is nlohmann::json
// parsing the same two texts, the envelope and then its arguments.
//   build/bench/bench_minimal --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "minimalviewframe/configuration/MinimalFactory.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"
#include "minimalviewframe/model/ios/IOSCreateProfile.hpp"
#include "minimalviewframe/model/ios/MinimalRequest.hpp"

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

}  // namespace

BENCHMARK(CreateProfilePath);
BENCHMARK(StrictReadEnvelopeAndArguments);
BENCHMARK(NlohmannParseEnvelopeAndArguments);

// The minimal bridge's createProfile path: read the page's envelope, read its 31-key
// arguments, build the 33-key bus request and write it. The reference is nlohmann::json
// parsing the same two texts, the envelope and then its arguments.
//   build/bench/bench_minimal --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/json/NumberText.hpp"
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

// The bridge's own step: the page's values in key order, the birth date made a number, no
// device and no backend id.
CreateProfileRequest toRequest(IOSCreateProfile page) {
    CreateProfileRequest r;
    r.username = std::move(page.username);
    r.mothersName = std::move(page.mothersName);
    r.name = std::move(page.name);
    r.secondName = std::move(page.secondName);
    r.fathersName = std::move(page.fathersName);
    r.genderKey = std::move(page.genderKey);
    r.gendervalue = std::move(page.gendervalue);
    r.rfc = std::move(page.rfc);
    r.curp = std::move(page.curp);
    r.ine = std::move(page.ine);
    r.street = std::move(page.street);
    r.externalNumber = std::move(page.externalNumber);
    r.internalNumber = std::move(page.internalNumber);
    r.neighborhoodId = std::move(page.neighborhoodId);
    r.neighborhood = std::move(page.neighborhood);
    r.cityId = std::move(page.cityId);
    r.city = std::move(page.city);
    r.postalCode = std::move(page.postalCode);
    r.stateId = std::move(page.stateId);
    r.state = std::move(page.state);
    r.country = std::move(page.country);
    if (page.birthDate) r.birthDate = tarvo::foundation::json::parseInt64(*page.birthDate);
    r.birthPlaceId = std::move(page.birthPlaceId);
    r.birthPlace = std::move(page.birthPlace);
    r.terms = page.terms;
    r.email = std::move(page.email);
    r.msisdn = std::move(page.msisdn);
    r.alias = std::move(page.alias);
    r.profileImage = std::move(page.profileImage);
    r.question = std::move(page.question);
    r.answer = std::move(page.answer);
    return r;
}

void CreateProfilePath(benchmark::State& state) {
    for (auto _ : state) {
        const auto envelope = record::read<MinimalRequest>(envelopeText(), Mode::Strict);
        auto page = record::read<IOSCreateProfile>(envelope.args, Mode::Strict);
        benchmark::DoNotOptimize(record::write(toRequest(std::move(page))));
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

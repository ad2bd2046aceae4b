// Our record reader and writer against nlohmann::ordered_json on the same texts: a list of
// 1,000 applications and a full launch configuration.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "appmanagement/model/adapter/AppImpl.hpp"
#include "appmanagement/model/adapter/ConfigurationImpl.hpp"

namespace {

using namespace tarvo::appmanagement;
using tarvo::foundation::record::Mode;

const std::string& appsText() {
    static const std::string text = [] {
        std::vector<AppImpl> apps;
        for (int i = 0; i < 1000; ++i) {
            AppImpl app("app-" + std::to_string(i), "Micro app número " + std::to_string(i));
            app.logo = "https://cdn.example.com/logos/" + std::to_string(i) + ".png";
            app.url = "https://apps.example.com/" + std::to_string(i) + "/index.html";
            app.installed = i % 3 != 0;
            app.category = i % 2 ? "finanzas" : "servicios \"básicos\"";
            apps.push_back(std::move(app));
        }
        return record::write(apps);
    }();
    return text;
}

// A launch configuration as the catalogue writes it: nested objects and arrays throughout.
const std::string& configurationText() {
    static const std::string text = [] {
        std::string tabs;
        for (int i = 0; i < 5; ++i) {
            tabs += (i ? "," : "") + std::string(R"({"pagePath":"/p)") + std::to_string(i) +
                    R"(","text":"Tab","icon":"i.png","selectedIcon":"s.png"})";
        }
        std::string resources, exposed, related;
        for (int i = 0; i < 20; ++i) {
            const std::string n = std::to_string(i);
            resources += (i ? "," : "") + std::string(R"({"resource":"getResource)") + n +
                         R"(","data":"{\"k\":1}","requiredLoad":")" + (i % 2 ? "true" : "false") +
                         "\"}";
            exposed += (i ? "," : "") + std::string(R"({"id":"fn)") + n +
                       R"(","description":"Función","parameters":{"a":"1","b":"2"}})";
            related += (i ? "," : "") + std::string("\"app-") + n + "\"";
        }
        return std::string(R"({"tokenSession":"eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2ln",)") +
               R"("message":"","url":"https://apps.example.com/a/index.html",)" +
               R"("icon":")" + std::string(4000, 'A') + R"(","iconMime":"data:image/png;base64",)" +
               R"("idApp":"a1","topBar":{"backgroundColor":"#ffffff","textStyle":"#000000",)" +
               R"("titleText":"Título"},"tabBar":{"color":"#111","selectedColor":"#222",)" +
               R"("backgroundColor":"#333","boderStyle":"solid","position":"bottom","tabs":[)" +
               tabs + R"(]},"profileInformation":{"requiredApproval":"true",)" +
               R"("profileInformation":["name","email","phone"]},"resourceAccess":[)" + resources +
               R"(],"functionalAccess":["pay","scan"],"exposedFunctionalities":[)" + exposed +
               R"(],"applicationRelated":[)" + related + "]}";
    }();
    return text;
}

void ReadAppsStrict(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(record::read<std::vector<AppImpl>>(appsText(), Mode::Strict));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
void ReadAppsLenient(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(record::read<std::vector<AppImpl>>(appsText(), Mode::Lenient));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
void WriteApps(benchmark::State& state) {
    const auto apps = record::read<std::vector<AppImpl>>(appsText(), Mode::Strict);
    for (auto _ : state) benchmark::DoNotOptimize(record::write(apps));
}
void NlohmannParseApps(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(appsText()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
void NlohmannDumpApps(benchmark::State& state) {
    const auto dom = nlohmann::ordered_json::parse(appsText());
    for (auto _ : state) benchmark::DoNotOptimize(dom.dump());
}

void ReadConfigurationStrict(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(record::read<ConfigurationImpl>(configurationText(), Mode::Strict));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(configurationText().size()));
}
void ReadConfigurationLenient(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            record::read<ConfigurationImpl>(configurationText(), Mode::Lenient));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(configurationText().size()));
}
void WriteConfiguration(benchmark::State& state) {
    const auto configuration = record::read<ConfigurationImpl>(configurationText(), Mode::Strict);
    for (auto _ : state) benchmark::DoNotOptimize(record::write(configuration));
}
void NlohmannParseConfiguration(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(configurationText()));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(configurationText().size()));
}
void NlohmannDumpConfiguration(benchmark::State& state) {
    const auto dom = nlohmann::ordered_json::parse(configurationText());
    for (auto _ : state) benchmark::DoNotOptimize(dom.dump());
}

BENCHMARK(ReadAppsStrict);
BENCHMARK(ReadAppsLenient);
BENCHMARK(NlohmannParseApps);
BENCHMARK(WriteApps);
BENCHMARK(NlohmannDumpApps);
BENCHMARK(ReadConfigurationStrict);
BENCHMARK(ReadConfigurationLenient);
BENCHMARK(NlohmannParseConfiguration);
BENCHMARK(WriteConfiguration);
BENCHMARK(NlohmannDumpConfiguration);

}  // namespace

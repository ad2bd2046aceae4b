// Our record reader and writer next to nlohmann (parse, then get into the same structs; structs
// to text) and simdjson's on-demand reader filling the same structs with the same checks, on
// the same texts: a list of 1,000 applications and a full launch configuration.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "appmanagement/model/adapter/AppImpl.hpp"
#include "appmanagement/model/adapter/ConfigurationImpl.hpp"

using tarvo::appmanagement::AppImpl;

// nlohmann's side of the application record: the six JSON fields, id and name required.
template <>
struct nlohmann::adl_serializer<AppImpl> {
    // Walks the object's keys once and fills the matching field. A value of the wrong type makes
    // `get` throw, and an unknown key throws too, so this side pays for the same checks as the
    // strict reader. When a key appears twice in the text, nlohmann's parse has already kept just
    // the last value.
    static void from_json(const nlohmann::json& j, AppImpl& app) {
        for (const auto& [key, value] : j.items()) {
            if (key == "id") {
                app.id = value.get<std::string>();
            } else if (key == "name") {
                app.name = value.get<std::string>();
            } else if (key == "logo") {
                app.logo = value.get<std::string>();
            } else if (key == "url") {
                app.url = value.get<std::string>();
            } else if (key == "installed") {
                app.installed = value.get<bool>();
            } else if (key == "category") {
                app.category = value.get<std::string>();
            } else {
                throw std::runtime_error("unknown key " + key);
            }
        }
        // Checked after the loop because keys may come in any order. An absent optional field
        // raises no error and keeps the value `app` came in with. An element that is no object,
        // such as null or an empty array, also ends here, since `contains` is false for it.
        if (!j.contains("id") || !j.contains("name")) throw std::runtime_error("missing key");
    }
    static void to_json(nlohmann::json& j, const AppImpl& app) {
        // Each inner pair starts with a string, so nlohmann builds an object and not an array of
        // arrays. `nlohmann::json` sorts its keys, so the text starts with "category" whatever the
        // order here.
        j = nlohmann::json{
            {"id", app.id},   {"name", app.name},           {"logo", app.logo},
            {"url", app.url}, {"installed", app.installed}, {"category", app.category}};
    }
};

namespace {

namespace record = tarvo::foundation::record;
using tarvo::appmanagement::ConfigurationImpl;
using tarvo::foundation::record::Mode;

// Built once, on the first call, by our own writer, then shared, so every reader of applications
// gets the same bytes. A change in what `record::write` emits changes the input of all of them.
const std::string& appsText() {
    static const std::string text = [] {
        std::vector<AppImpl> apps;
        for (int i = 0; i < 1000; ++i) {
            AppImpl app("app-" + std::to_string(i), "Micro app número " + std::to_string(i));
            app.logo = "https://cdn.example.com/logos/" + std::to_string(i) + ".png";
            app.url = "https://apps.example.com/" + std::to_string(i) + "/index.html";
            // False for 0, 3, 6 up to 999, so 334 of the 1,000 are not installed and both boolean
            // literals occur.
            app.installed = i % 3 != 0;
            // Even entries hold quotes, which must be escaped in the text, and accented letters.
            // Readers therefore have unescaping to do on half of the categories.
            app.category = i % 2 ? "finanzas" : "servicios \"básicos\"";
            apps.push_back(std::move(app));
        }
        return record::write(apps);
    }();
    return text;
}

// A launch configuration as the catalogue writes it: nested objects and arrays throughout.
const std::string& configurationText() {
    // Assembled by hand, not by our writer, so the key names must stay those the record knows,
    // "boderStyle" included: the strict reader fails on an unknown key.
    static const std::string text = [] {
        std::string tabs;
        for (int i = 0; i < 5; ++i) {
            // The comma goes before each element but the first, so the array has no trailing
            // comma. The `std::string` is needed because two character pointers cannot be added.
            tabs += (i ? "," : "") + std::string(R"({"pagePath":"/p)") + std::to_string(i) +
                    R"(","text":"Tab","icon":"i.png","selectedIcon":"s.png"})";
        }
        std::string resources, exposed, related;
        for (int i = 0; i < 20; ++i) {
            const std::string n = std::to_string(i);
            // "data" is a string holding JSON: the raw literal keeps its backslashes, so they
            // reach the text as escapes. "requiredLoad" is a string too, not a boolean: "false"
            // for 0, "true" for 1.
            resources += (i ? "," : "") + std::string(R"({"resource":"getResource)") + n +
                         R"(","data":"{\"k\":1}","requiredLoad":")" + (i % 2 ? "true" : "false") +
                         "\"}";
            exposed += (i ? "," : "") + std::string(R"({"id":"fn)") + n +
                       R"(","description":"Función","parameters":{"a":"1","b":"2"}})";
            related += (i ? "," : "") + std::string("\"app-") + n + "\"";
        }
        // The 4,000-character icon gives the readers one long string without escapes among many
        // short ones.
        return std::string(R"({"tokenSession":"eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2ln",)") +
               R"("message":"","url":"https://apps.example.com/a/index.html",)" + R"("icon":")" +
               std::string(4000, 'A') + R"(","iconMime":"data:image/png;base64",)" +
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
    // Turns the time into bytes per second: 100 iterations over a text of 200,000 bytes count as
    // 20 MB. The iteration count is final only after the loop.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
// The text is the one the strict run reads and has no faults, so the difference between the two is
// the cost of the mode, not of handling bad input.
void ReadAppsLenient(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(record::read<std::vector<AppImpl>>(appsText(), Mode::Lenient));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
void WriteApps(benchmark::State& state) {
    // Read outside the loop, so only the writing is timed.
    const auto apps = record::read<std::vector<AppImpl>>(appsText(), Mode::Strict);
    for (auto _ : state) benchmark::DoNotOptimize(record::write(apps));
}
// Stops at nlohmann's tree, with no structs filled. `ordered_json` keeps the keys in the order of
// the text.
void NlohmannParseApps(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(appsText()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
void NlohmannDumpApps(benchmark::State& state) {
    const auto dom = nlohmann::ordered_json::parse(appsText());
    for (auto _ : state) benchmark::DoNotOptimize(dom.dump());
}

// Parse and get into the same structs.
void NlohmannReadApps(benchmark::State& state) {
    for (auto _ : state) {
        // Uses `nlohmann::json`, the type the serializer above takes. `get` calls its `from_json`
        // for each element, so the time covers both the tree and the structs.
        benchmark::DoNotOptimize(nlohmann::json::parse(appsText()).get<std::vector<AppImpl>>());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}
void NlohmannWriteApps(benchmark::State& state) {
    const auto apps = record::read<std::vector<AppImpl>>(appsText(), Mode::Strict);
    // The tree is built from the structs again in each iteration, unlike `NlohmannDumpApps`, which
    // times the dump of a ready one.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json(apps).dump());
}

// simdjson on demand, with the strict reader's checks: unknown keys and missing required keys
// fail.
std::vector<AppImpl> simdjsonReadApps(simdjson::ondemand::parser& parser,
                                      const simdjson::padded_string& text) {
    std::vector<AppImpl> apps;
    // The document reads from `text` and uses the parser's buffers as it advances, so both must
    // outlive it, and a parser serves one document at a time.
    simdjson::ondemand::document doc = parser.iterate(text);
    for (simdjson::ondemand::object object : doc.get_array()) {
        AppImpl& app = apps.emplace_back();
        // On-demand reading moves forward through the text, so presence is noted as keys pass
        // instead of being looked up later. An empty id still counts as present.
        bool id = false, name = false;
        for (auto field : object) {
            const std::string_view key = field.unescaped_key();
            if (key == "id") {
                // The view points into the parser's buffer; the assignment copies it into the
                // record, which can then outlive the parser.
                app.id = std::string_view(field.value());
                id = true;
            } else if (key == "name") {
                app.name = std::string_view(field.value());
                name = true;
            } else if (key == "logo") {
                app.logo = std::string_view(field.value());
            } else if (key == "url") {
                app.url = std::string_view(field.value());
            } else if (key == "installed") {
                app.installed = bool(field.value());
            } else if (key == "category") {
                app.category = std::string_view(field.value());
            } else {
                throw std::runtime_error("unknown key");
            }
        }
        // An object with just "id":"app-1" leaves `name` false and throws, which discards the
        // whole list.
        if (!id || !name) throw std::runtime_error("missing key");
    }
    return apps;
}
void SimdjsonReadApps(benchmark::State& state) {
    // Kept across iterations so that its buffers are reused and their allocation is not paid on
    // each read.
    simdjson::ondemand::parser parser;
    // simdjson may read a little past the end of the text, so it needs this padded copy. It is
    // made before the loop and is not timed.
    const simdjson::padded_string text(appsText());
    for (auto _ : state) benchmark::DoNotOptimize(simdjsonReadApps(parser, text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(appsText().size()));
}

void ReadConfigurationStrict(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            record::read<ConfigurationImpl>(configurationText(), Mode::Strict));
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
// Only the tree is built here, while the record readers above also fill `ConfigurationImpl`.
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
BENCHMARK(NlohmannReadApps);
BENCHMARK(SimdjsonReadApps);
BENCHMARK(NlohmannParseApps);
BENCHMARK(WriteApps);
BENCHMARK(NlohmannWriteApps);
BENCHMARK(NlohmannDumpApps);
BENCHMARK(ReadConfigurationStrict);
BENCHMARK(ReadConfigurationLenient);
BENCHMARK(NlohmannParseConfiguration);
BENCHMARK(WriteConfiguration);
BENCHMARK(NlohmannDumpConfiguration);

}  // namespace

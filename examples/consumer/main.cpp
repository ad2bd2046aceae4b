// A host of the library without a window, built only against its installed headers and shared
// library: it starts the library with initSDK on its main thread against a backend (the
// loopback mock, when scripts/check-install runs it from a staged install), signs in through the identity topic "login", lists, installs and opens
// micro-apps, reads the catalogue's database beside the library (a mapper of its own, change
// listeners, a transaction), reads, changes and writes a launch configuration, and shows the
// failure of a topic nobody serves.
//   consumer BACKEND_URL [--verbose]
// --verbose shows the library's own lines with their level; otherwise the library is silent.
// Exits 1 when a step does not answer as a working library answers.

#include <sdktarvo/SDKTarvo.hpp>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/LengthsOnly.hpp"

namespace {

using tarvo::bus::Bus;
using tarvo::bus::RequestMessage;
using tarvo::bus::ResponseMessage;
using tarvo::platform::LogLevel;

constexpr const char* kOrganization = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";

// The topics whose answers are the user's session or identity.
bool isPersonal(const std::string& topic) {
    return topic == "login" || topic == "getUserInfo";
}

// The answer to `topic` as a reader wants it: the result as indented JSON, or the error's
// message. The session and the user's identity show their texts as their lengths, and so do
// token values anywhere: a token, a name, a phone number or an e-mail address is nobody's to
// read in a transcript.
std::string readable(const std::string& topic, const std::optional<ResponseMessage>& answer) {
    if (!answer) return "   no answer\n";
    if (answer->error()) return "   error: " + answer->error()->messageOrNull() + "\n";
    const std::string result = answer->result().value_or("");
    auto json = nlohmann::ordered_json::parse(result, nullptr, false);
    if (json.is_discarded()) return "   " + result + "\n";
    if (isPersonal(topic)) {
        json = examples::lengthsOnly(json);
    } else if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            if (key.find("token") != std::string::npos) value = examples::lengthsOnly(value);
        }
    }
    std::string text;
    std::string indented = json.dump(2);
    std::size_t start = 0;
    while (start < indented.size()) {
        const std::size_t end = indented.find('\n', start);
        text += "   " + indented.substr(start, end - start) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return text;
}

class Host {
public:
    Host(const std::string& backendUrl, std::filesystem::path dataDirectory)
        : queue_(std::make_shared<tarvo::platform::ThreadMainQueue>()) {
        tarvo::platform::SdkConfig config;
        for (auto* endpoint : {&config.catalogue, &config.configuration, &config.identity,
                               &config.metadataAndPin, &config.paymentGateway,
                               &config.rechargeGateway, &config.balanceService}) {
            endpoint->baseUrl = backendUrl;
        }
        config.apiGatewayKey = "consumer-demo-key";
        config.organizationId = kOrganization;
        config.dataDirectory = std::move(dataDirectory);

        // One call starts the catalogue (opening its database in the data directory), the
        // identity and the core-function topics on this thread's bus.
        tarvo::facade::StartSettings settings;
        settings.config = config;
        settings.mainQueue = queue_;
        tarvo::appmanagement::DBHelper database(config.dataDirectory);
        const tarvo::facade::InitResult started =
            tarvo::facade::SDKTarvoApi::shared().initSDK(database, settings);
        if (!started.ok()) {
            throw std::runtime_error("initSDK: " + started.failure->messageOrNull());
        }

        // A topic the library publishes for its host: a newer application list was stored.
        Bus::bus().subscribe("appsUpdate", [](const RequestMessage& notice) {
            std::cout << "   (notice on appsUpdate: a newer application list was stored)\n";
            return tarvo::foundation::rx::Single<ResponseMessage>::just(ResponseMessage(notice.id()));
        });
    }

    // Publishes a request on the main thread's bus and runs the main queue until its first
    // answer has come, or 20 seconds have passed (docs/store.md shows these lines).
    std::optional<ResponseMessage> ask(const std::string& topic, const std::string& parameters) {
        // A late answer finds its slot even after the wait has given up.
        auto answer = std::make_shared<std::optional<ResponseMessage>>();
        const RequestMessage request(std::to_string(++lastId_), std::nullopt, parameters);
        Bus::bus().publishAsync(topic, request).subscribe([answer, request](const ResponseMessage& r) {
            if (*answer) return;
            *answer = r;
            request.complete();  // the first answer is the one
        });
        queue_->runUntil([&] { return answer->has_value(); }, std::chrono::seconds(20));
        return *answer;
    }

private:
    std::shared_ptr<tarvo::platform::ThreadMainQueue> queue_;
    int lastId_ = 0;
};

std::filesystem::path freshDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdktarvo-host-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// ---- The catalogue database as a host reads it (docs/store.md) --------------------------------

// Told that a watched read's rows may have changed.
class ChangeCounter final : public tarvo::appmanagement::QueryListener {
public:
    void queryResultsChanged() override { ++calls; }
    int calls = 0;
};

// What this host keeps of a catalogue application.
struct ListedApp {
    std::string id;
    std::string name;
};

// Opens the database the start-up opened (the same data directory), watches its applications
// while the library refreshes the catalogue, then reads them, a state entry, a transaction and a
// failing read through the query groups.
class CatalogueDatabaseTour {
public:
    explicit CatalogueDatabaseTour(const std::filesystem::path& dataDirectory)
        : database_(SDKTOVMAAMEDBHelper(dataDirectory).createDb()),
          applications_(database_->applicationQueries().selectAll<ListedApp>(
              [](std::string id, std::string /*physicalId*/, std::string name, auto&&...) {
                  return ListedApp{std::move(id), std::move(name)};
              })) {
        applications_->addListener(applicationsChanged_);
    }
    ~CatalogueDatabaseTour() { applications_->removeListener(applicationsChanged_); }
    CatalogueDatabaseTour(const CatalogueDatabaseTour&) = delete;
    CatalogueDatabaseTour& operator=(const CatalogueDatabaseTour&) = delete;

    // Prints what it reads; answers the number of faults.
    int show(Host& host) {
        int faults = 0;
        std::cout << "== Read the catalogue database the start-up opened, as a host\n";
        std::cout << "   the library's stores told the applications' listener "
                  << applicationsChanged_.calls << " time(s)\n";
        if (applicationsChanged_.calls == 0) ++faults;
        const std::vector<ListedApp> apps = applications_->executeAsList();
        std::cout << "   " << apps.size() << " applications (selectAll, the host's mapper):";
        for (const ListedApp& app : apps) std::cout << " " << app.id << " \"" << app.name << "\"";
        std::cout << "\n";
        if (apps.empty()) ++faults;

        host.ask("SET_STATE", R"({"idState":"consumer.theme","state":"dark"})");
        // The state group's reads (docs/store.md shows these lines).
        SDKTOVMAAMEStateQueries& states = database_->stateQueries();
        // Without a mapper: the row (id, data), or none for an id never set.
        std::optional<tarvo::appmanagement::StateRow> theme =
            states.select("consumer.theme")->executeAsOneOrNull();
        // With a mapper of the host's own, which receives the two columns: id, then data.
        auto themeText = states.select<std::string>(
            "consumer.theme", [](const std::string& /*id*/, const std::string& data) { return data; });
        std::cout << "   state consumer.theme, written over SET_STATE, reads \""
                  << (theme ? theme->data : "(none)") << "\" (\"" << themeText->executeAsOne()
                  << "\" through the host's mapper)\n";
        if (!theme || theme->data != "dark") ++faults;

        ChangeCounter stateChanged;
        auto watched = states.select("consumer.a");
        watched->addListener(stateChanged);
        int toldInside = -1;
        states.transaction([&] {
            states.insertState("consumer.a", "1");
            states.insertState("consumer.b", "2");
            toldInside = stateChanged.calls;
        });
        std::cout << "   a transaction of two writes: " << toldInside << " notice(s) inside it, "
                  << stateChanged.calls << " after its commit\n";
        watched->removeListener(stateChanged);
        if (toldInside != 0 || stateChanged.calls != 1) ++faults;

        // executeAsOne of no row fails; isNoRow tells that failure from SQLite's.
        std::optional<std::string> noRow;
        try {
            states.select("consumer.missing")->executeAsOne();
        } catch (const tarvo::foundation::Failure& failure) {
            if (!tarvo::appmanagement::isNoRow(failure)) throw;
            noRow = failure.typeName() + ": " + failure.messageOrNull();
        }
        std::cout << "   a read of exactly one missing row fails: " << noRow.value_or("(no failure)")
                  << "\n";
        if (!noRow) ++faults;
        std::cout << "\n";
        return faults;
    }

private:
    std::shared_ptr<SDKTOVMAAMEDatabase> database_;
    std::shared_ptr<tarvo::appmanagement::Query<ListedApp>> applications_;
    ChangeCounter applicationsChanged_;
};

// ---- end of the catalogue database block ------------------------------------------------------

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: consumer BACKEND_URL [--verbose]\n";
        return 2;
    }
    const std::string backendUrl = argv[1];
    const bool verbose = argc > 2 && std::string(argv[2]) == "--verbose";
    if (verbose) {
        tarvo::platform::setLogSink(
            [](LogLevel level, std::string_view text) {
                std::cout << "      [" << tarvo::platform::levelName(level) << "] " << text << "\n";
            },
            tarvo::platform::LogThreshold::info);
    } else {
        tarvo::platform::setLogSink({}, tarvo::platform::LogThreshold::off);
    }

    const auto dataDirectory = freshDirectory();
    int faults = 0;
    try {
        std::cout << "SDKTarvo " << tarvo::version() << " host, backend " << backendUrl << "\n\n";
        Host host(backendUrl, dataDirectory);

        const auto step = [&](const std::string& purpose, const std::string& topic,
                              const std::string& parameters) {
            std::cout << "== " << purpose << " (" << topic << ")\n";
            auto answer = host.ask(topic, parameters);
            std::cout << readable(topic, answer) << "\n";
            if (!answer || !answer->isSuccess()) ++faults;
            return answer;
        };

        step("Sign in as demo.user through the identity topics", "login",
             R"({"username":"demo.user","password":"Secreto123"})");
        const auto user = step("Read the signed-in user", "getUserInfo", "");
        std::string userId = "demo.user";
        if (user && user->result()) {
            const auto json = nlohmann::json::parse(*user->result(), nullptr, false);
            if (json.is_object() && json.contains("username")) userId = json["username"];
        }
        const std::string owner =
            R"({"userId":")" + userId + R"(","organizationId":")" + kOrganization + R"("})";
        CatalogueDatabaseTour catalogueDatabase(dataDirectory);
        step("List the user's micro-apps, fetched from the catalogue backend", "GET_APPLICATIONS",
             owner);
        step("Install a micro-app", "INSTALL_APPLICATION",
             R"({"userId":")" + userId + R"(","idApp":"app-servicios"})");
        step("Open a micro-app: its launch configuration", "OPEN_APPLICATION",
             R"({"idApp":"app-recargas"})");
        faults += catalogueDatabase.show(host);

        std::cout << "== Build a minimal screen's launch configuration, retitle it and write it\n";
        const auto& configurations =
            tarvo::viewframe::ConfigurationImplCompanion::companion().serializer();
        SDKTOVMABEConfigurationImpl configuration = configurations.read(
            SDKTMinimalViewFrameViewControllerLibraryKt::buildXonfigData(
                "https://microapps.example/recargas/", R"({"amount":"50.00"})"),
            tarvo::foundation::JsonReadMode::Lenient);
        SDKTOVMABETopBar& topBar = *configuration.topBar;
        std::cout << "   page " << configuration.url << ", bar \"" << topBar.titleText
                  << "\", payment data " << configuration.dataPayment << "\n";
        topBar.titleText = "Recargas";
        const std::string written = configurations.write(configuration);
        // The configuration writes its nested records as their text forms; the top bar's own
        // serializer shows the new title.
        std::cout << "   written, " << written.size() << " characters: "
                  << written.substr(0, written.find(",\"tabBar\"")) << ", ...}\n   top bar "
                  << tarvo::viewframe::TopBarImplCompanion::companion().serializer().write(topBar)
                  << "\n\n";
        if (configuration.url != "https://microapps.example/recargas/" ||
            written.find(R"("dataPayment":"{\"amount\":\"50.00\"}")") == std::string::npos) {
            ++faults;
        }

        std::cout << "== Publish a topic the host is meant to serve but does not "
                     "(PAYMENT_SERVICE)\n";
        try {
            Bus::bus().publishAsync("PAYMENT_SERVICE", RequestMessage("payment-1"));
            std::cout << "   no failure\n";
            ++faults;
        } catch (const tarvo::foundation::Failure& failure) {
            std::cout << "   the library's failure, caught: " << failure.messageOrNull() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "host failed: " << e.what() << "\n";
        ++faults;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory, ignored);
    return faults == 0 ? 0 : 1;
}

// The demo host: the library as a Linux host uses it, built only against its installed
// headers. It starts the loopback mock of the backends inside this process (the mock also
// serves the bundled micro-app page), starts the library with initSDK on a GLib main queue in
// a fresh data directory, signs in, lists both application lists, installs an app and opens a
// micro-app in a WebKitGTK window. The page reports that it has loaded, asks three operations
// over the bridge (the user, a catalogue read, a QR from the payment gateway), shows the
// answers and reports them; the host saves the window as a PNG and prints a transcript of
// every step and answer, tokens and identity data masked.
//   demo-host [--verbose] [--png PATH]
// --verbose adds the library's own lines with their level; --png says where the window goes
// (default: demo-host.png in the current directory). Needs a display: run it under
// `xvfb-run -a` without one. Exits 0 within 60 s, else 1 naming the step that failed.

#include <stdlib.h>
#include <unistd.h>
#include <sdktarvo/SDKTarvo.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "../common/BundledPage.hpp"
#include "../common/LengthsOnly.hpp"
#include "BundledPages.hpp"
#include "CatalogueRoutes.hpp"
#include "HeadlessWebKit.hpp"
#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using tarvo::bus::Bus;
using tarvo::bus::RequestMessage;
using tarvo::bus::ResponseMessage;
using tarvo::facade::SDKTarvoApi;
using tarvo::foundation::Failure;
using tarvo::platform::linux_impl::GLibMainQueue;
using tarvo::platform::linux_impl::HostWindow;
using examples::lengthsOnly;

constexpr const char* kOrganization = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";
constexpr const char* kUser = "demo.user";
constexpr const char* kPassword = "Secreto123";
constexpr const char* kOpenedApp = "app-recargas";
constexpr const char* kInstalledApp = "app-servicios";
constexpr int kWindowWidth = 375;
constexpr int kWindowHeight = 667;

// The whole run's bound; each step waits at most until then.
constexpr auto kWholeRun = 60s;

// A step that did not end as a working library ends it.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The step in progress, for the failure line; read by the watchdog thread too.
class Steps {
  public:
    void begin(const std::string& purpose) {
        {
            std::lock_guard lock(mutex_);
            current_ = purpose;
        }
        std::cout << "== " << purpose << "\n" << std::flush;
    }
    std::string current() const {
        std::lock_guard lock(mutex_);
        return current_;
    }

  private:
    mutable std::mutex mutex_;
    std::string current_ = "start";
};

Steps& steps() {
    static Steps instance;
    return instance;
}

void say(const std::string& text) {
    std::cout << "   " << text << "\n" << std::flush;
}

// Ends the process when the run has not finished within its bound, whatever blocks it.
class Watchdog {
  public:
    explicit Watchdog(Clock::time_point end)
        : thread_([this, end] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_until(lock, end + 2s, [this] { return done_; })) {
                  std::cerr << "demo-host: failed in step \"" << steps().current()
                            << "\": the run did not finish within 60 s\n";
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

// A backend text shown in the transcript, cut at a readable length.
std::string bounded(const std::string& text, std::size_t most = 160) {
    return text.size() <= most
               ? text
               : text.substr(0, most) + "… (" + std::to_string(text.size()) + " characters)";
}

json parsed(const std::string& text, const std::string& what) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) throw StepFailed(what + " is not JSON: " + bounded(text));
    return value;
}

class DemoHost {
  public:
    DemoHost(Clock::time_point end, std::filesystem::path png) : end_(end), png_(std::move(png)) {}

    void run(const std::filesystem::path& dataDirectory) {
        steps().begin("Start the loopback mock backend in this process");
        startBackend();
        say("listening on " + backend_->baseUrl() + "; the micro-app page is " +
            backend_->baseUrl() + tarvo::mockbackend::BundledPages::kMicroAppPage);

        steps().begin("Start the library with initSDK on the GLib main queue");
        say("data directory " + dataDirectory.string());
        startLibrary(dataDirectory);
        say("started, library " + std::string(tarvo::version()));

        steps().begin("Sign in as " + std::string(kUser));
        const auto session = await(SDKTarvoApi::shared().login(kUser, kPassword));
        say("session token record (texts shown as their length): " +
            lengthsOnly(parsed(session.value_or("null"), "the token record")).dump());

        steps().begin("List the user's applications (getMyApplications)");
        showList(await(SDKTarvoApi::shared().getMyApplications(kOrganization)));
        steps().begin("List all of the user's applications (getAllApplications)");
        showList(await(SDKTarvoApi::shared().getAllApplications(kOrganization)));

        steps().begin(std::string("Install ") + kInstalledApp);
        if (!await(SDKTarvoApi::shared().installApplication(kInstalledApp))) {
            throw StepFailed("the catalogue refused the installation");
        }
        say("installed");

        steps().begin(std::string("Open ") + kOpenedApp + " in a WebKitGTK window");
        openWindow();
        say("a classic screen on the host's window");

        steps().begin("The page reports that it has loaded");
        const json loaded = awaitReport("loaded");
        say("loaded: " + loaded.value("appId", std::string("?")));

        steps().begin("The page asks three operations over the bridge and shows the answers");
        showAnswers(awaitReport("shown"));

        steps().begin("Save the window");
        saveWindow();
        say("window saved as " + png_.string());
    }

  private:
    void startBackend() {
        backend_ = std::make_unique<tarvo::mockbackend::MockBackend>();
        tarvo::mockbackend::CatalogueRoutes catalogue{DEMO_MOCK_DATA_DIR};
        catalogue.servedOrigin = backend_->baseUrl();
        catalogue.addTo(*backend_);
        tarvo::mockbackend::PaymentRoutes{}.addTo(*backend_);
        tarvo::mockbackend::IdentityRoutes{}.addTo(*backend_);
        tarvo::mockbackend::BundledPages{}.addTo(*backend_);
    }

    void startLibrary(const std::filesystem::path& dataDirectory) {
        queue_ = std::make_shared<GLibMainQueue>();
        tarvo::platform::SdkConfig config;
        for (auto* endpoint : {&config.catalogue, &config.configuration, &config.identity,
                               &config.metadataAndPin, &config.paymentGateway,
                               &config.rechargeGateway, &config.balanceService, &config.ocr}) {
            endpoint->baseUrl = backend_->baseUrl();
        }
        config.staticFilesOrigin = backend_->baseUrl();
        config.loginWebAppOrigin = backend_->baseUrl();
        config.apiGatewayKey = "demo-host-key";
        config.organizationId = kOrganization;
        config.dataDirectory = dataDirectory;

        tarvo::facade::StartSettings settings;
        settings.config = config;
        settings.mainQueue = queue_;
        tarvo::appmanagement::DBHelper database(config.dataDirectory);
        const auto started = SDKTarvoApi::shared().initSDK(database, settings);
        if (!started.ok()) throw StepFailed("initSDK: " + started.failure->messageOrNull());

        // The page's reports; the answer lets the page's call settle.
        Bus::bus().subscribe(examples::kPageReportTopic, [this](const RequestMessage& request) {
            try {
                reports_.push_back(json::parse(request.parameters().value_or("null")));
            } catch (const std::exception& e) {
                reports_.push_back(json{{"event", "unreadable"}, {"reason", e.what()}});
            }
            return tarvo::foundation::rx::Single<ResponseMessage>::just(
                ResponseMessage(request.id(), std::string("\"OK\"")));
        });
    }

    // Runs the main context until `done` holds, at most until the run's end.
    void runUntil(const std::function<bool()>& done, const std::string& waitingFor) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now());
        if (!queue_->runUntil(done, std::max(left, std::chrono::milliseconds(0)))) {
            throw StepFailed("no " + waitingFor + " before the run's 60 s were over");
        }
    }

    // The stream's value once it has settled; its failure ends the step.
    template <class T>
    T await(const tarvo::foundation::rx::Single<T>& single) {
        std::optional<T> value;
        std::optional<Failure> failure;
        single.subscribe([&](const T& v) { value = v; }, [&](const Failure& f) { failure = f; });
        runUntil([&] { return value || failure; }, "answer");
        if (failure) throw StepFailed("failed: " + bounded(failure->messageOrNull()));
        return *value;
    }

    void showList(const SDKTarvoApi::Text& list) {
        const json apps = parsed(list.value_or("null"), "the list");
        if (!apps.is_array()) throw StepFailed("not a list: " + bounded(apps.dump()));
        for (const auto& app : apps) {
            say(app.value("id", std::string("?")) + "  " + app.value("name", std::string("?")) +
                (app.value("installed", false) ? "  (installed)" : ""));
        }
        if (apps.empty()) say("(none)");
    }

    void openWindow() {
        window_ = std::make_unique<HostWindow>(
            HostWindow::Settings{kWindowWidth, kWindowHeight, "SDKTarvo demo host", queue_});
        const auto wrapper =
            std::make_shared<tarvo::facade::ActivityWrapper>(window_->viewController());
        if (!await(SDKTarvoApi::shared().openMicroApplication(kOpenedApp, wrapper, false))) {
            throw StepFailed("the catalogue reported the micro-app already open");
        }
        window_->refresh();
    }

    json awaitReport(const std::string& event) {
        const auto find = [&]() -> const json* {
            for (const auto& report : reports_) {
                if (report.is_object() && report.value("event", std::string()) == event) {
                    return &report;
                }
            }
            return nullptr;
        };
        runUntil([&] { return find() != nullptr; }, "\"" + event + "\" report from the page");
        return *find();
    }

    void showAnswers(const json& report) {
        int missing = 0;
        // The answer text, read as JSON when `isJson`.
        const auto answerOf = [&](const char* key, const char* what,
                                  bool isJson = true) -> std::optional<json> {
            const json& outcome = report.value(key, json::object());
            if (outcome.contains("answer") && outcome["answer"].is_string()) {
                const auto& text = outcome["answer"].get_ref<const std::string&>();
                return isJson ? parsed(text, what) : json(text);
            }
            say(std::string(what) + ": failed on the page: " +
                bounded(outcome.value("failure", std::string("no outcome"))));
            ++missing;
            return std::nullopt;
        };
        if (const auto user = answerOf("userInfo", "user (getUserInfo)")) {
            say("user (getUserInfo), texts shown as their length: " + lengthsOnly(*user).dump());
        }
        if (const auto details = answerOf("catalogue", "catalogue (GET_BASIC_CONFIGURATION)")) {
            say("catalogue (GET_BASIC_CONFIGURATION): " +
                details->value("description", std::string("?")) + ", version " +
                details->value("version", std::string("?")));
        }
        // The mock's payload is the content asked for in base64, not a picture.
        if (const auto payload = answerOf("qr", "QR (generarQR)", false)) {
            say("QR (generarQR): a payload of " +
                std::to_string(payload->get<std::string>().size()) + " base64 characters");
        }
        if (missing > 0) throw StepFailed(std::to_string(missing) + " of three answers missing");
    }

    // Writes the window once the pages have given their pictures of this moment: the page has
    // reported every answer shown, so its status bar must show that in the first capture.
    void saveWindow() {
        window_->refresh();
        std::optional<tarvo::platform::ui::Image> image;
        runUntil([&] { return (image = window_->capture()).has_value(); }, "capture of the window");
        const bool shown = examples::showsEveryAnswer(*image);
        if (!window_->screenshot(png_.string())) {
            throw StepFailed("could not write " + png_.string());
        }
        if (!shown) {
            throw StepFailed("the capture does not show the page's answers (what it showed: " +
                             png_.string() + ")");
        }
    }

    Clock::time_point end_;
    std::filesystem::path png_;
    std::unique_ptr<tarvo::mockbackend::MockBackend> backend_;
    std::shared_ptr<GLibMainQueue> queue_;
    std::unique_ptr<HostWindow> window_;
    std::vector<json> reports_;
};

std::filesystem::path freshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sdktarvo-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw StepFailed("mkdtemp failed");
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false;
    std::filesystem::path png = "demo-host.png";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--verbose") {
            verbose = true;
        } else if (option == "--png" && i + 1 < argc) {
            png = argv[++i];
        } else {
            std::cerr << "usage: demo-host [--verbose] [--png PATH]\n";
            return 2;
        }
    }
    if (verbose) {
        tarvo::platform::setLogSink(
            [](tarvo::platform::LogLevel level, std::string_view text) {
                std::cout << "      [" << tarvo::platform::levelName(level) << "] " << text << "\n";
            },
            tarvo::platform::LogThreshold::info);
    } else {
        tarvo::platform::setLogSink({}, tarvo::platform::LogThreshold::off);
    }
    // Before any thread starts: the settings for WebKitGTK under Xvfb or in a container.
    tarvo::headless::prepareWebKitEnvironment();

    const auto end = Clock::now() + kWholeRun;
    Watchdog watchdog(end);
    std::cout << "SDKTarvo " << tarvo::version() << " demo host\n\n";
    int status = 0;
    std::filesystem::path dataDirectory;
    {
        DemoHost host(end, std::filesystem::absolute(png));
        try {
            dataDirectory = freshDirectory();
            host.run(dataDirectory);
            std::cout << "\nEvery step answered as a working library answers.\n";
        } catch (const std::exception& e) {
            std::cout << std::flush;
            std::cerr << "demo-host: failed in step \"" << steps().current() << "\": " << e.what()
                      << "\n";
            status = 1;
        }
    }
    std::error_code ignored;
    if (!dataDirectory.empty()) std::filesystem::remove_all(dataDirectory, ignored);
    return status;
}

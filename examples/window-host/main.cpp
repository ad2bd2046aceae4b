// A host with a window, built only against the library's installed headers and shared
// library: it starts the library on a GLib main queue against a backend (the loopback mock
// when scripts/example, scripts/check-install or ctest runs it), signs in, opens a micro-app
// in a HostWindow whose camera is its own (a test card in front of a grey wall, handed in
// through the public Camera port) and waits for its page to show the library's answers,
// opens the ID-card scan, takes the front's photo, closes the scan through the
// window and checks that it was told of the close. It writes what the window showed at each
// step as PNGs into OUTPUT_DIR. The screens show the host's own images from images/: its logo
// in the bars, its logo and hint icon on the scan.
//   window-host BACKEND_URL OUTPUT_DIR [--verbose]
// Needs a display (xvfb-run -a without one). Exits 1 naming the step that did not answer as a
// working library answers.
#include <stdlib.h>

#include <sdktarvo/SDKTarvo.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../common/BundledPage.hpp"

namespace {

using namespace std::chrono_literals;
using tarvo::facade::SDKTarvoApi;
using tarvo::platform::linux_impl::GLibMainQueue;
using tarvo::platform::linux_impl::HostWindow;
using tarvo::platform::ui::Image;

constexpr const char* kOrganization = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";
constexpr auto kStepBound = 60s;

struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void step(const std::string& what) { std::cout << "== " << what << "\n" << std::flush; }

// The host's own camera: a landscape picture of a light card on a grey wall, as a camera on a
// desk sees one, delivered about thirty times a second from its own thread while it runs. Its
// frames are upright, as a camera's are unless it overrides `frameOrientation`.
class TestCardCamera final : public tarvo::platform::Camera {
  public:
    explicit TestCardCamera(std::shared_ptr<tarvo::platform::MainQueue> queue)
        : Camera(std::move(queue)) {}
    ~TestCardCamera() override { closeDevice(); }

    std::string name() const override { return "Test card camera"; }
    int framesDelivered() const { return delivered_; }

  protected:
    bool openDevice() override {
        running_ = true;
        source_ = std::thread([this] {
            const Image frame = card();
            while (running_) {
                deliverFrame(std::make_shared<const Image>(frame));
                ++delivered_;
                std::this_thread::sleep_for(33ms);  // the camera's own frame rate
            }
        });
        return true;
    }
    void closeDevice() override {
        running_ = false;
        if (source_.joinable()) source_.join();
    }

  private:
    static Image card() {
        Image image = Image::filled(640, 360, 90, 90, 96);
        for (int y = 80; y < 280; ++y) {
            for (int x = 160; x < 480; ++x) {
                auto* p = &image.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4];
                p[0] = 236, p[1] = 226, p[2] = 204;  // the card
                if (y > 110 && y < 130 && x > 300 && x < 450) p[0] = 40, p[1] = 60, p[2] = 140;
            }
        }
        return image;
    }

    std::atomic<bool> running_{false};
    std::atomic<int> delivered_{0};
    std::thread source_;
};

class WindowHost {
  public:
    WindowHost(std::string backend, std::filesystem::path output)
        : backend_(std::move(backend)), output_(std::move(output)) {}

    void run(const std::filesystem::path& dataDirectory) {
        step("Start the library on a GLib main queue");
        start(dataDirectory);

        step("Sign in");
        if (!await(SDKTarvoApi::shared().login("demo.user", "Secreto123"))) {
            throw StepFailed("no session");
        }

        step("List the user's applications");
        const auto apps = await(SDKTarvoApi::shared().getMyApplications(kOrganization));
        std::cout << "   " << apps.value_or("null").size() << " characters of JSON\n";

        step("Open a window with the host's own camera, and a micro-app in it");
        camera_ = std::make_shared<TestCardCamera>(queue_);
        HostWindow::Settings settings{375, 667, "SDKTarvo window host", queue_};
        settings.camera = camera_;
        settings.imagesDirectory = WINDOW_HOST_IMAGES;
        settings.onScreenClosed = [this](const HostWindow::ClosedScreen& closed) {
            std::cout << "   told: " << closed.className << " closed\n";
            closed_.push_back(closed.className);
        };
        window_ = std::make_unique<HostWindow>(settings);
        wrapper_ = std::make_shared<tarvo::facade::ActivityWrapper>(window_->viewController());
        if (!await(SDKTarvoApi::shared().openMicroApplication("app-recargas", wrapper_, false))) {
            throw StepFailed("the catalogue reported the micro-app already open");
        }
        window_->refresh();
        expectOpen({"ViewFrameViewControllerLibrary"});
        // The page asks the library over the bridge and reports once the answers are shown:
        // a picture taken before then shows a page still loading.
        runUntil([&] { return reported("shown"); }, "page's report of the answers");
        window_->refresh();
        save("1-micro-app.png", examples::showsEveryAnswer);

        step("Open the ID-card scan for the signed-in user");
        SDKTarvoApi::shared().scanIFEIOS(wrapper_);
        runUntil([&] { return window_->openScreens().size() == 2; }, "scan screen");
        expectOpen({"ViewFrameViewControllerLibrary", "IFEScanController"});
        // The preview shows the camera's picture: the light card in the middle of the window.
        runUntil(
            [&] {
                const auto shot = window_->capture();
                if (!shot) return false;
                const std::size_t centre =
                    (static_cast<std::size_t>(shot->pixelHeight / 2) * shot->pixelWidth +
                     shot->pixelWidth / 2) *
                    4;
                return shot->rgba[centre] > 170;
            },
            "camera picture in the preview");
        // The camera's frames are upright: the card stands as it does in front of the camera,
        // wider than tall, not turned a quarter as a phone's sensor would need.
        {
            const auto shot = window_->capture();
            if (!shot || lightRun(*shot, true) <= lightRun(*shot, false)) {
                throw StepFailed("the preview shows the card turned");
            }
        }
        save("2-scan-preview.png");

        step("Take the front's photo");
        if (!window_->tap("Tomar fotografía")) throw StepFailed("no camera button to tap");
        // The photo shows once the still has been turned and cut; then the camera stops.
        runUntil([&] { return !camera_->isRunning(); }, "front photo");
        window_->refresh();
        save("3-scan-front.png");

        step("Close the scan through the window");
        if (!window_->closeTopScreen()) throw StepFailed("nothing to close");
        runUntil([&] { return !closed_.empty(); }, "close notice");
        if (closed_ != std::vector<std::string>{"IFEScanController"}) {
            throw StepFailed("told of the wrong close: " + closed_.front());
        }
        expectOpen({"ViewFrameViewControllerLibrary"});

        step("Close the micro-app through the window");
        if (!window_->closeTopScreen()) throw StepFailed("nothing to close");
        if (closed_.size() != 2 || closed_.back() != "ViewFrameViewControllerLibrary") {
            throw StepFailed("not told of the micro-app's close");
        }
        expectOpen({});
        window_->refresh();
        save("4-closed.png");

        ownFrameScreen();
    }

    // A screen of the host's own carrying the minimal frame around the mock's micro-app page:
    // the page's messages and the bar's actions come to the host, which closes the screen.
    void ownFrameScreen() {
        step("Make a screen of the host's own with the minimal frame on the micro-app page");
        tarvo::minimalviewframe::FrameScreenHandlers handlers;
        std::shared_ptr<tarvo::platform::ui::WebViewHost> webView;
        handlers.onScriptMessage = [this, &webView](const std::string& name,
                                                    const std::string& body) {
            std::cout << "   page: " << name << " " << body.substr(0, 60) << "\n";
            pageMessages_.push_back(name + " " + body);
            // The host answers the page's calls itself.
            if (name == "_tarvoBridge_") {
                tarvo::facade::callPageFunction(webView, "executeReturnOperationSuccess",
                                                {textOf(body, "identifierFunction"),
                                                 hostAnswer(textOf(body, "operationName"))});
            }
        };
        handlers.onGoBack = [this] { barActions_.emplace_back("minimalGoBackAction:"); };
        handlers.onClose = [this] {
            barActions_.emplace_back("minimalCloseAction:");
            window_->closeTopScreen();
        };
        const auto screen = tarvo::facade::makeFrameScreen(window_->viewController(), handlers);
        const std::string configuration =
            tarvo::facade::buildXonfigData(backend_ + "/apps/recargas/index.html", "");
        // The window's own controller handles no page messages: it cannot carry the frame.
        try {
            SDKTMinimalViewFrame refused(window_->viewController(),
                                         tarvo::facade::makeWebView(screen), configuration, false);
            throw StepFailed("the window's controller was taken as the frame's screen");
        } catch (const tarvo::foundation::Failure& failure) {
            std::cout << "   refused, as it should be (the window's own controller handles no"
                         " page messages): " << failure.text() << "\n";
        }
        webView = tarvo::facade::makeWebView(screen);
        SDKTMinimalViewFrame frame(screen, webView, configuration, false);
        window_->show(screen);
        expectOpen({"HostFrameScreen"});
        if (frame.dConfig().url != backend_ + "/apps/recargas/index.html") {
            throw StepFailed("the frame read another page: " + frame.dConfig().url);
        }
        runUntil([&] { return heard("appLoadFinish app-recargas"); }, "page's appLoadFinish");
        runUntil([&] { return heard("_tarvoBridge_ "); }, "page's bridge call");
        // The page shows the host's three answers and reports it.
        runUntil([&] { return heard("_tarvoBridge_", "shown"); }, "page's report of the answers");
        window_->refresh();
        save("5-own-frame.png", examples::showsEveryAnswer);
        if (!frame.titleView().image()) throw StepFailed("the bar shows no logo");

        step("Tap the bar's back arrow, then its close cross");
        // The frame is a frame view (SDKTOVMABBBaseViewFrameInterface) like the library's own.
        SDKTOVMABBBaseViewFrameInterface& view = frame;
        view.switchGoBackButton(true);
        window_->refresh();
        save("6-own-frame-back-arrow.png");
        if (!window_->tapAt(centreOf(frame.goBackButton().frameInWindow()))) {
            throw StepFailed("no back arrow to tap");
        }
        if (!window_->tapAt(centreOf(frame.closeButton().frameInWindow()))) {
            throw StepFailed("no close cross to tap");
        }
        if (barActions_ !=
            std::vector<std::string>{"minimalGoBackAction:", "minimalCloseAction:"}) {
            throw StepFailed("the bar's actions did not reach the host");
        }
        if (closed_.back() != "HostFrameScreen") throw StepFailed("not told of its own close");
        expectOpen({});
    }

    // Whether the page posted a message that starts with `start` (and holds `part`).
    bool heard(const std::string& start, const std::string& part = "") const {
        for (const auto& message : pageMessages_) {
            if (message.rfind(start, 0) == 0 && message.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Whether the page, in the library's screen, reported `event` on the bus.
    bool reported(const std::string& event) const {
        for (const auto& report : pageReports_) {
            if (textOf(report, "event") == event) return true;
        }
        return false;
    }

    // What the host answers each call of the mock's micro-app page.
    static std::string hostAnswer(const std::string& operation) {
        if (operation == "getUserInfo") {
            return R"({"username":"host.user","tarvo-profile.person.name":"Anfitrión"})";
        }
        if (operation == "GET_BASIC_CONFIGURATION") {
            return R"({"description":"Answered by the host","version":"1.0",)"
                   R"("developer":{"name":"window-host"}})";
        }
        if (operation == "generarQR") return "iVBORw0KGgo";
        return "OK";
    }

    // The text value of `key` in a flat JSON object whose values hold no quotes.
    static std::string textOf(const std::string& json, const std::string& key) {
        const std::string start = "\"" + key + "\":\"";
        const auto from = json.find(start);
        if (from == std::string::npos) return "";
        const auto begin = from + start.size();
        return json.substr(begin, json.find('"', begin) - begin);
    }

    // How far the light card reaches from the picture's centre, across (`across`) or down,
    // in pixels.
    static int lightRun(const Image& shot, bool across) {
        const int cx = shot.pixelWidth / 2, cy = shot.pixelHeight / 2;
        int run = 0;
        while (true) {
            const int x = across ? cx + run : cx, y = across ? cy : cy + run;
            if (x >= shot.pixelWidth || y >= shot.pixelHeight) break;
            if (shot.rgba[(static_cast<std::size_t>(y) * shot.pixelWidth + x) * 4] <= 170) break;
            ++run;
        }
        return run;
    }

    static tarvo::platform::ui::Point centreOf(const tarvo::platform::ui::Rect& frame) {
        return {frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2};
    }

  private:
    void start(const std::filesystem::path& dataDirectory) {
        queue_ = std::make_shared<GLibMainQueue>();
        tarvo::platform::SdkConfig config;
        for (auto* endpoint : {&config.catalogue, &config.configuration, &config.identity,
                               &config.metadataAndPin, &config.paymentGateway,
                               &config.rechargeGateway, &config.balanceService, &config.ocr}) {
            endpoint->baseUrl = backend_;
        }
        config.staticFilesOrigin = backend_;
        config.loginWebAppOrigin = backend_;
        config.apiGatewayKey = "window-host-key";
        config.organizationId = kOrganization;
        config.dataDirectory = dataDirectory;
        tarvo::facade::StartSettings settings;
        settings.config = config;
        settings.mainQueue = queue_;
        tarvo::appmanagement::DBHelper database(config.dataDirectory);
        const auto started = SDKTarvoApi::shared().initSDK(database, settings);
        if (!started.ok()) throw StepFailed("initSDK: " + started.failure->messageOrNull());

        // The page's reports of how far it got; the answer lets its call settle.
        using tarvo::bus::ResponseMessage;
        tarvo::bus::Bus::bus().subscribe(
            examples::kPageReportTopic, [this](const tarvo::bus::RequestMessage& request) {
                pageReports_.push_back(request.parameters().value_or(""));
                return tarvo::foundation::rx::Single<ResponseMessage>::just(
                    ResponseMessage(request.id(), std::string("\"OK\"")));
            });
    }

    void runUntil(const std::function<bool()>& done, const std::string& what) {
        if (!queue_->runUntil(done, kStepBound)) throw StepFailed("no " + what + " within 60 s");
    }

    template <class T>
    T await(const tarvo::foundation::rx::Single<T>& single) {
        std::optional<T> value;
        std::optional<std::string> failure;
        single.subscribe([&](const T& v) { value = v; },
                         [&](const tarvo::foundation::Failure& f) { failure = f.messageOrNull(); });
        runUntil([&] { return value || failure; }, "answer");
        if (failure) throw StepFailed("failed: " + *failure);
        return *value;
    }

    void expectOpen(const std::vector<std::string>& names) {
        if (window_->openScreens() != names) {
            std::string shown;
            for (const auto& name : window_->openScreens()) shown += " " + name;
            throw StepFailed("open screens:" + (shown.empty() ? std::string(" none") : shown));
        }
    }

    // Waits for the window's picture of the last refresh and writes it; with `shows`, the
    // picture must pass it (it is written all the same, for a person to see what it showed).
    void save(const std::string& name, bool (*shows)(const Image&) = nullptr) {
        std::optional<Image> shot;
        runUntil([&] { return (shot = window_->capture()).has_value(); }, "capture");
        const auto path = output_ / name;
        if (!window_->screenshot(path.string())) throw StepFailed("could not write " + name);
        std::cout << "   wrote " << path.string() << "\n";
        if (shows && !shows(*shot)) throw StepFailed(name + " does not show the page's answers");
    }

    std::string backend_;
    std::filesystem::path output_;
    std::shared_ptr<GLibMainQueue> queue_;
    std::shared_ptr<TestCardCamera> camera_;
    std::unique_ptr<HostWindow> window_;
    std::shared_ptr<tarvo::facade::ActivityWrapper> wrapper_;
    std::vector<std::string> closed_;
    std::vector<std::string> pageMessages_;
    std::vector<std::string> pageReports_;
    std::vector<std::string> barActions_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: window-host BACKEND_URL OUTPUT_DIR [--verbose]\n";
        return 2;
    }
    const bool verbose = argc > 3 && std::string(argv[3]) == "--verbose";
    tarvo::platform::setLogSink(
        [verbose](tarvo::platform::LogLevel level, std::string_view text) {
            if (verbose) std::cout << "      [" << tarvo::platform::levelName(level) << "] " << text << "\n";
        },
        verbose ? tarvo::platform::LogThreshold::info : tarvo::platform::LogThreshold::off);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sdktarvo-window-host-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    int status = 0;
    {
        WindowHost host(argv[1], argv[2]);
        try {
            std::filesystem::create_directories(argv[2]);
            host.run(pattern);
            std::cout << "\nThe scan ran in the host's window with the host's camera and closed,"
                         " and so did the host's own screen with the minimal frame.\n";
        } catch (const std::exception& e) {
            std::cerr << "window-host: " << e.what() << "\n";
            status = 1;
        }
    }
    std::filesystem::remove_all(pattern);
    return status;
}

#include "platform/Camera.hpp"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/MadeFailure.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/Guarded.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/LogLine.hpp"
#include "platform/PlatformTimerScheduler.hpp"

namespace tarvo::platform {

// State the queued frame tasks and the frame watch reach weakly, so a task queued before
// `stop` or the camera's end finds the session over and goes nowhere.
struct Camera::Shared {
    // Counts starts and stops: a frame belongs to the session current when it was grabbed.
    std::atomic<std::uint64_t> session{0};
    bool running = false;
    // The camera itself while it lives (main thread), for a failure that must stop it.
    Camera* camera = nullptr;
    std::uint64_t nextObserverId = 1;
    std::vector<std::pair<std::uint64_t, FrameObserver>> observers;
    std::vector<std::pair<std::uint64_t, FailureObserver>> failureObservers;
    std::vector<StillCompletion> stills;
    // Why the last start could not open the device, as the device said.
    std::optional<foundation::Failure> openFailure;
    // Frames shown since the watch last looked; the watch of the running session.
    std::uint64_t framesSeen = 0;
    std::shared_ptr<Timer> watch;
};

// The grabber thread of a device that blocks for each frame.
struct Camera::Grabber {
    std::atomic<bool> stopping{false};
    std::thread thread;
};

namespace {

// Observers and completions are the screen's code: what they throw stops at the camera.
template <class Call>
void guarded(const Call& call) {
    runLogged("Camera: a frame observer failed", call);
}

void completeLater(MainQueue& mainQueue, std::vector<Camera::StillCompletion> stills,
                   const CameraStill& still = {}) {
    for (auto& completion : stills)
        mainQueue.post([completion = std::move(completion), still] {
            guarded([&] { completion(still); });
        });
}

// The camera's failures are its own words, shown on log lines as they stand.
foundation::Failure cameraFailure(foundation::LiteralWords words) {
    return foundation::Failure("CameraFailure", words);
}

}  // namespace

Camera::Camera(std::shared_ptr<MainQueue> mainQueue) : Camera(std::move(mainQueue), nullptr) {}

Camera::Camera(std::shared_ptr<MainQueue> mainQueue, std::shared_ptr<TimerScheduler> timers)
    : mainQueue_(std::move(mainQueue)),
      timers_(std::move(timers)),
      shared_(std::make_shared<Shared>()),
      grabber_(std::make_unique<Grabber>()) {
    shared_->camera = this;
}

Camera::~Camera() {
    // Implementations have closed their device; a grabber they left is ended here, before the
    // state it delivers to goes.
    stopGrabbing();
    shared_->camera = nullptr;
    shared_->session.fetch_add(1);
    if (shared_->watch) shared_->watch->invalidate();
    completeLater(*mainQueue_, std::exchange(shared_->stills, {}));
}

bool Camera::start() {
    if (shared_->running) return true;
    // The new session begins before the device opens: what its grabber reports at once (a
    // frame, a failure) belongs to it.
    shared_->session.fetch_add(1);
    shared_->openFailure.reset();
    if (!openDevice()) return false;
    shared_->running = true;
    watchFrames();
    return true;
}

// Looks once per bound: a bound with no frame shown fails the camera. A frame shown just after
// a look is caught by the next one, so the camera fails between one and two bounds after its
// last frame, and exactly one bound after a start that gave none.
void Camera::watchFrames() {
    shared_->framesSeen = 0;
    // Made on the first start, on the main thread: its loop is the one the timers join.
    if (!timers_) timers_ = makePlatformTimerScheduler();
    const auto bound = deviceSettings().cameraFrameTimeout;
    shared_->watch = timers_->schedule(
        bound, true, false,
        [weak = std::weak_ptr<Shared>(shared_), session = shared_->session.load(), bound] {
            const auto shared = weak.lock();
            if (!shared || !shared->running || shared->session.load() != session) return;
            if (std::exchange(shared->framesSeen, 0) > 0) return;
            shared->camera->fail(foundation::madeFailure(
                "CameraFailure", "The camera gave no picture within {} ms", bound.count()));
        });
}

std::optional<foundation::Failure> Camera::openFailure() const {
    return shared_->openFailure;
}

void Camera::openFailed(foundation::Failure why) {
    shared_->openFailure = std::move(why);
}

void Camera::stop() {
    if (!shared_->running) return;
    shared_->running = false;
    shared_->session.fetch_add(1);
    if (shared_->watch) shared_->watch->invalidate();
    shared_->watch.reset();
    closeDevice();
    completeLater(*mainQueue_, std::exchange(shared_->stills, {}));
}

void Camera::fail(const foundation::Failure& failure) {
    if (!shared_->running) return;
    printError("Camera: {}; the camera stops", failure);
    // The stills hear the failure, not the stop that follows it.
    completeLater(*mainQueue_, std::exchange(shared_->stills, {}), {std::nullopt, failure});
    stop();
    // A copy: an observer may add or remove observers, itself included.
    const auto observers = shared_->failureObservers;
    for (const auto& [id, observer] : observers) guarded([&] { observer(failure); });
}

bool Camera::isRunning() const { return shared_->running; }

std::uint64_t Camera::addFrameObserver(FrameObserver observer) {
    const auto id = shared_->nextObserverId++;
    shared_->observers.emplace_back(id, std::move(observer));
    return id;
}

std::uint64_t Camera::addFailureObserver(FailureObserver observer) {
    const auto id = shared_->nextObserverId++;
    shared_->failureObservers.emplace_back(id, std::move(observer));
    return id;
}

void Camera::removeFrameObserver(std::uint64_t id) {
    const auto same = [id](const auto& entry) { return entry.first == id; };
    std::erase_if(shared_->observers, same);
    std::erase_if(shared_->failureObservers, same);
}

void Camera::captureStill(StillCompletion completion) {
    if (!shared_->running) {
        completeLater(*mainQueue_, {std::move(completion)});
        return;
    }
    shared_->stills.push_back(std::move(completion));
}

void Camera::deliverFrame(CameraFrame frame) {
    const auto session = shared_->session.load();
    mainQueue_->post([weak = std::weak_ptr<Shared>(shared_), session, frame = std::move(frame)] {
        const auto shared = weak.lock();
        if (!shared || !shared->running || shared->session.load() != session) return;
        ++shared->framesSeen;
        // A copy: an observer may add or remove observers, itself included.
        const auto observers = shared->observers;
        for (const auto& [id, observer] : observers) {
            if (shared->session.load() != session) return;  // an observer stopped the camera
            guarded([&] { observer(frame); });
        }
        if (shared->stills.empty() || shared->session.load() != session) return;
        CameraStill still;
        try {
            if (auto jpeg = makePlatformImageCodec()->encodeJpeg(*frame, 1.0); !jpeg.empty())
                still.jpeg = std::move(jpeg);
        } catch (...) {
        }
        if (!still.jpeg) still.failure = cameraFailure("The camera's picture could not be encoded");
        for (auto& completion : std::exchange(shared->stills, {}))
            guarded([&] { completion(still); });
    });
}

void Camera::deviceFailed(foundation::Failure failure) {
    const auto session = shared_->session.load();
    mainQueue_->post([weak = std::weak_ptr<Shared>(shared_), session, failure = std::move(failure)] {
        const auto shared = weak.lock();
        if (!shared || !shared->camera || shared->session.load() != session) return;
        shared->camera->fail(failure);
    });
}

void Camera::startGrabbing(std::function<CameraFrame()> grabFrame) {
    stopGrabbing();
    grabber_->stopping = false;
    grabber_->thread = std::thread([this, grabFrame = std::move(grabFrame)] {
        try {
            while (!grabber_->stopping) {
                auto frame = grabFrame();
                if (grabber_->stopping) return;
                if (!frame) {
                    deviceFailed(cameraFailure("The camera gave no picture"));
                    return;
                }
                deliverFrame(std::move(frame));
            }
        } catch (...) {
            // The kind of failure only: a driver's or a library's text may run over lines.
            const auto kind = foundation::Failure::fromCurrentException().typeName();
            try {
                deviceFailed(foundation::madeFailure("CameraFailure", "The camera failed ({})",
                                                     foundation::text::shown(kind)));
            } catch (...) {
            }
        }
    });
}

void Camera::stopGrabbing() {
    grabber_->stopping = true;
    if (grabber_->thread.joinable()) grabber_->thread.join();
}

}  // namespace tarvo::platform

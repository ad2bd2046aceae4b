#include "platform/Camera.hpp"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/Log.hpp"

namespace tarvo::platform {

// State the queued frame tasks reach weakly, so a frame queued before `stop` or the camera's
// end finds the session over and goes nowhere.
struct Camera::Shared {
    // Counts starts and stops: a frame belongs to the session current when it was grabbed.
    std::atomic<std::uint64_t> session{0};
    bool running = false;
    std::uint64_t nextObserverId = 1;
    std::vector<std::pair<std::uint64_t, FrameObserver>> observers;
    std::vector<StillCompletion> stills;
};

namespace {

// Observers and completions are the screen's code: what they throw stops at the camera.
template <class Call>
void guarded(const Call& call) {
    try {
        call();
    } catch (...) {
        printError("Camera: a frame observer failed: " +
                   foundation::Failure::fromCurrentException().text());
    }
}

void completeLater(MainQueue& mainQueue, std::vector<Camera::StillCompletion> stills) {
    for (auto& still : stills)
        mainQueue.post([still = std::move(still)] { guarded([&] { still(std::nullopt); }); });
}

}  // namespace

Camera::Camera(std::shared_ptr<MainQueue> mainQueue)
    : mainQueue_(std::move(mainQueue)), shared_(std::make_shared<Shared>()) {}

Camera::~Camera() {
    shared_->session.fetch_add(1);
    completeLater(*mainQueue_, std::exchange(shared_->stills, {}));
}

bool Camera::start() {
    if (shared_->running) return true;
    if (!openDevice()) return false;
    shared_->session.fetch_add(1);
    shared_->running = true;
    return true;
}

void Camera::stop() {
    if (!shared_->running) return;
    shared_->running = false;
    shared_->session.fetch_add(1);
    closeDevice();
    completeLater(*mainQueue_, std::exchange(shared_->stills, {}));
}

bool Camera::isRunning() const { return shared_->running; }

std::uint64_t Camera::addFrameObserver(FrameObserver observer) {
    const auto id = shared_->nextObserverId++;
    shared_->observers.emplace_back(id, std::move(observer));
    return id;
}

void Camera::removeFrameObserver(std::uint64_t id) {
    std::erase_if(shared_->observers, [id](const auto& entry) { return entry.first == id; });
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
        // A copy: an observer may add or remove observers, itself included.
        const auto observers = shared->observers;
        for (const auto& [id, observer] : observers) {
            if (shared->session.load() != session) return;  // an observer stopped the camera
            guarded([&] { observer(frame); });
        }
        if (shared->stills.empty() || shared->session.load() != session) return;
        const auto jpeg = makePlatformImageCodec()->encodeJpeg(*frame, 1.0);
        for (auto& still : std::exchange(shared->stills, {}))
            guarded([&] { still(jpeg.empty() ? std::nullopt : std::optional(jpeg)); });
    });
}

}  // namespace tarvo::platform

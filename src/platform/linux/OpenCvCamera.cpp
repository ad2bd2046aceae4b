// Video cameras through V4L2: device nodes found and queried directly, frames grabbed by
// OpenCV's videoio on the grabber thread of each running camera. videoio lives in the
// video-capture module (VideoCapture.hpp), loaded when the first camera opens.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "foundation/MadeFailure.hpp"
#include "platform/Camera.hpp"
#include "platform/LogLine.hpp"
#include "platform/linux/VideoCapture.hpp"

namespace tarvo::platform {
namespace {

// The highest /dev/videoN looked at; nodes are numbered from 0 in the order drivers come up.
constexpr int kMaxVideoNode = 63;

enum class NodeState { absent, refused, other, capture };

struct VideoNode {
    NodeState state = NodeState::absent;
    std::string card;
};

// What /dev/videoN is: absent, not ours to open, not a capture device, or a camera.
VideoNode queryNode(int index) {
    const std::string path = "/dev/video" + std::to_string(index);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return {};
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {errno == EACCES || errno == EPERM ? NodeState::refused : NodeState::other, {}};
    v4l2_capability caps{};
    VideoNode node{NodeState::other, {}};
    if (::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0) {
        const auto bits = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps
                                                                      : caps.capabilities;
        if (bits & V4L2_CAP_VIDEO_CAPTURE)
            node = {NodeState::capture, reinterpret_cast<const char*>(caps.card)};
    }
    ::close(fd);
    return node;
}

class OpenCvCamera final : public Camera {
  public:
    OpenCvCamera(std::shared_ptr<MainQueue> mainQueue, int index, std::string name)
        : Camera(std::move(mainQueue)), index_(index), name_(std::move(name)) {}
    ~OpenCvCamera() override { closeDevice(); }

    std::string name() const override { return name_; }

  protected:
    bool openDevice() override {
        capture_ = linux_impl::VideoCapture::open(index_, 1280, 720);
        if (!capture_) {
            // Without the video-capture module no camera opens: its line is the cause.
            const auto cause = linux_impl::videoCaptureModuleFailure();
            const auto why = cause ? foundation::madeFailureCausedBy("CameraFailure", *cause,
                                                                     "{} cannot be opened", name_)
                                   : foundation::madeFailure("CameraFailure", "{} cannot be opened",
                                                             name_);
            if (cause) printError("Camera: {}: {}", messageOf(why), messageOf(*cause));
            else printError("Camera: {}", messageOf(why));
            openFailed(why);
            return false;
        }
        // A read that throws or gives nothing becomes the camera's failure.
        startGrabbing([this] { return capture_->read(); });
        return true;
    }

    void closeDevice() override {
        stopGrabbing();
        capture_.reset();
    }

  private:
    const int index_;
    const std::string name_;
    std::unique_ptr<linux_impl::VideoCapture> capture_;
};

// Denied when every camera node the system has refuses us; otherwise granted (Linux has no
// per-application record, so nothing is ever undetermined).
class DeviceNodeCameraAuthorization final : public CameraAuthorization {
  public:
    CameraAuthorizationStatus videoStatus() const override {
        bool refused = false;
        for (int i = 0; i <= kMaxVideoNode; ++i) {
            const auto state = queryNode(i).state;
            if (state == NodeState::capture) return CameraAuthorizationStatus::authorized;
            refused = refused || state == NodeState::refused;
        }
        return refused ? CameraAuthorizationStatus::denied : CameraAuthorizationStatus::authorized;
    }
};

}  // namespace

std::shared_ptr<Camera> makeDefaultVideoCamera(std::shared_ptr<MainQueue> mainQueue) {
    for (int i = 0; i <= kMaxVideoNode; ++i) {
        auto node = queryNode(i);
        if (node.state == NodeState::capture)
            return std::make_shared<OpenCvCamera>(std::move(mainQueue), i, std::move(node.card));
    }
    return nullptr;
}

std::shared_ptr<CameraAuthorization> makePlatformCameraAuthorization() {
    return std::make_shared<DeviceNodeCameraAuthorization>();
}

}  // namespace tarvo::platform

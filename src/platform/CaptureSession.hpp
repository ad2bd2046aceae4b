#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Camera.hpp"
#include "platform/CodeReader.hpp"

namespace tarvo::platform {

// A camera input and a code-reading output run together: while the session runs, every frame
// of the input goes to the output. Main thread. Destroying the session stops it and detaches
// the output.
class CaptureSession {
  public:
    CaptureSession() = default;
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;
    ~CaptureSession();

    // One input and one output: a second one of either is refused (false).
    bool addInput(std::shared_ptr<Camera> camera);
    bool addOutput(std::shared_ptr<CodeReader> output);
    const std::shared_ptr<Camera>& input() const { return input_; }
    const std::shared_ptr<CodeReader>& output() const { return output_; }

    // Starts the input; without one nothing runs. A running session stays as it is.
    void startRunning();
    void stopRunning();
    bool isRunning() const { return input_ && input_->isRunning(); }

  private:
    void connect();

    std::shared_ptr<Camera> input_;
    std::shared_ptr<CodeReader> output_;
    std::optional<std::uint64_t> connection_;
};

}  // namespace tarvo::platform

/*
 * Joins one camera to one code reader, in whichever order they are added, and passes start and
 * stop on to the camera.
 */
#include "platform/CaptureSession.hpp"

namespace tarvo::platform {

CaptureSession::~CaptureSession() {
    // The camera is shared and may outlive the session, so its observer is removed explicitly.
    if (input_ && connection_) input_->removeFrameObserver(*connection_);
    stopRunning();
}

bool CaptureSession::addInput(std::shared_ptr<Camera> camera) {
    if (input_ || !camera) return false;
    input_ = std::move(camera);
    connect();
    return true;
}

bool CaptureSession::addOutput(std::shared_ptr<CodeReader> output) {
    if (output_ || !output) return false;
    output_ = std::move(output);
    connect();
    return true;
}

void CaptureSession::connect() {
    // The stored id also prevents a second attachment.
    if (input_ && output_ && !connection_) connection_ = output_->attach(*input_);
}

void CaptureSession::startRunning() {
    if (input_) input_->start();
}

void CaptureSession::stopRunning() {
    if (input_) input_->stop();
}

}  // namespace tarvo::platform

#pragma once

namespace tarvo::camera {

// What the unreadable-photo dialog asks of the ID-card scan screen beneath it: back to the
// capture of the card's front side (front title, error text and both photos cleared, camera
// running, capture panel shown, retry button on). The scan screen implements it.
class FrontCaptureReset {
  public:
    virtual ~FrontCaptureReset() = default;
    virtual void reintentarButton() = 0;
};

}  // namespace tarvo::camera

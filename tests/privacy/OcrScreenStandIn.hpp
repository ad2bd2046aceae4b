#pragma once

#include <string>
#include <utility>

#include "camera/OcrScreen.hpp"

namespace tarvo::privacy {

// The ID-card scan screen as the OCR round sees it: a front photo and the user's id, and
// nothing shown.
class OcrScreenStandIn final : public camera::OcrScreen {
  public:
    OcrScreenStandIn(std::string image, std::string userId)
        : image_(std::move(image)), userId_(std::move(userId)) {}

    std::string imageFront() const override { return image_; }
    std::string tarvoId() const override { return userId_; }
    void setConfirmationButtonsEnabled(bool) override {}
    void endLoader() override {}
    void setErrorInfo(const std::string&) override {}
    void showAlertView() override {}
    std::string parentControllerDescription() const override { return "<HostController: 0x1>"; }

  private:
    std::string image_;
    std::string userId_;
};

}  // namespace tarvo::privacy

#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::toolscreens {

// A full-screen dialog built in code: a white card centred over a half-transparent black root,
// an icon button centred on the card's top edge, a bold title, a grey two-line message and a
// black rounded button. Sizes follow the application frame read at construction (H and W) and
// are computed once, when the view loads. Both buttons send "okButtonPressed:"; nothing sends
// "closeButtonPressed:", which only dismisses. Main thread only.
class CardDialogController : public platform::ui::ViewController {
  public:
    CardDialogController(const platform::ui::Coder& coder,
                         std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    const std::shared_ptr<platform::ui::View>& alertView() const { return alertView_; }
    const std::shared_ptr<platform::ui::View>& emptyView() const { return emptyView_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::ui::Button>& okButton() const { return okButton_; }

    double alertViewHeight() const { return alertViewHeight_; }
    void setAlertViewHeight(double value) { alertViewHeight_ = value; }
    double alertViewWidth() const { return alertViewWidth_; }
    void setAlertViewWidth(double value) { alertViewWidth_ = value; }
    const platform::ui::Rect& mainDisplayRect() const { return mainDisplayRect_; }

    void viewDidLoad() override;

    // The action of both buttons.
    virtual void okButtonPressed() = 0;
    // Only dismisses; no control sends it.
    void closeButtonPressed();

  protected:
    // What one dialog shows; the divisors split H and W.
    struct Style {
        double cardHeightDivisor;
        double titleOffset;  // the title's centre below the card's
        std::string title;
        double titleFontSize;
        std::string message;
        double messageFontSize;
        double messageWidthDivisor;
        std::string button;
        double buttonFontSize;
        double buttonHeightDivisor;
        std::string iconName;  // the host's picture for the icon button
    };
    // Asked once, when the view loads (the root view has its frame then).
    virtual Style style() = 0;

  private:
    void createEmptyView();
    void createAlertView(const Style& style);
    void createCloseButton(const Style& style);
    void createTitle(const Style& style);
    void createSubtitle(const Style& style);
    void createOkButton(const Style& style);

    std::shared_ptr<platform::ui::View> alertView_;
    std::shared_ptr<platform::ui::View> emptyView_;
    std::shared_ptr<platform::ui::Button> closeButton_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::Label> subtitleLabel_;
    std::shared_ptr<platform::ui::Button> okButton_;
    double alertViewHeight_ = 0.0;
    double alertViewWidth_ = 0.0;
    platform::ui::Rect mainDisplayRect_;
};

}  // namespace tarvo::toolscreens

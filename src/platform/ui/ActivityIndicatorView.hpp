#pragma once

#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// A spinning wheel that tells a person to wait. With `hidesWhenStopped` (the default) it shows
// only while animating; a new indicator is stopped.
class ActivityIndicatorView : public View {
  public:
    ActivityIndicatorView() { hidden = true; }

    std::string_view kindName() const override { return "ActivityIndicatorView"; }

    ActivityIndicatorViewStyle activityIndicatorViewStyle = ActivityIndicatorViewStyle::White;

    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides) {
        hidesWhenStopped_ = hides;
        if (!animating_) hidden = hides;
    }
    void startAnimating() {
        animating_ = true;
        hidden = false;
    }
    void stopAnimating() {
        animating_ = false;
        if (hidesWhenStopped_) hidden = true;
    }
    bool isAnimating() const { return animating_; }

  private:
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace tarvo::platform::ui

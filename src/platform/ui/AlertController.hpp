#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace tarvo::platform::ui {

enum class AlertStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    // Runs after the alert has been dismissed; may be empty.
    std::function<void()> handler;
};

// A system alert: a title, a message and buttons, one per action, in the order added.
class AlertController : public ViewController {
  public:
    AlertController(std::string title, std::string message, AlertStyle style,
                    std::shared_ptr<const ScreenEnvironment> environment);

    std::string_view className() const override { return "AlertController"; }

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    AlertStyle style() const { return style_; }
    const std::vector<AlertAction>& actions() const { return actions_; }

    void addAction(AlertAction action);

    // A person's tap on the action of that title: the alert is dismissed, then the action's
    // handler runs. Answers false (and does nothing) when there is no such action.
    bool tapAction(std::string_view title);

  protected:
    std::shared_ptr<View> loadView() override;

  private:
    std::string title_;
    std::string message_;
    AlertStyle style_;
    std::vector<AlertAction> actions_;
};

}  // namespace tarvo::platform::ui

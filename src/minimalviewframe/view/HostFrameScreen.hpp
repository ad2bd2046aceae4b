#pragma once

#include <memory>
#include <string_view>

#include "minimalviewframe/view/FrameScreenHandlers.hpp"
#include "platform/ui/ViewController.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"

namespace tarvo::minimalviewframe {

// A screen a host makes to carry a minimal frame of its own: it is what the frame needs of its
// hosting controller (the page's message handler, the target of the bar's two actions) and
// hands all of it to the host's handlers. It builds nothing itself. Main thread only.
class HostFrameScreen final : public platform::ui::ViewController,
                              public viewframe::ScriptMessageHandler {
public:
    static constexpr std::string_view kClassName = "HostFrameScreen";

    HostFrameScreen(std::shared_ptr<const platform::ui::ScreenEnvironment> environment,
                    FrameScreenHandlers handlers);

    std::string_view className() const override { return kClassName; }
    void didReceiveScriptMessage(const platform::ScriptMessage& message) override;

private:
    FrameScreenHandlers handlers_;
};

}  // namespace tarvo::minimalviewframe

#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.hpp"
#include "viewframe/view/ViewFrame.hpp"

namespace tarvo::minimalviewframe {

// The minimal frame's chrome: the classic frame's work (web view into the controller's root
// view, configuration parsed and handed back, page started) with the minimal frame's own
// web-view side and bar: a 44-point row of placeholder or back arrow, the host's
// "LogoHeaderTarvoPay" logo and a close cross, whose buttons send "minimalGoBackAction:" and
// "minimalCloseAction:" to the controller. The controller must handle the page's script
// messages. Main thread only.
class MinimalViewFrame final : public viewframe::ViewFrame {
public:
    static std::shared_ptr<MinimalViewFrame> create(
        const std::shared_ptr<platform::ui::ViewController>& uiViewController,
        std::shared_ptr<platform::ui::WebViewHost> webView, std::string xonfigData,
        bool disableTopBar) {
        return ViewFrame::create<MinimalViewFrame>(uiViewController, std::move(webView),
                                                   std::move(xonfigData), disableTopBar);
    }

    // The logo; empty until the bar is built, or when the host has no logo.
    const std::shared_ptr<platform::ui::ImageView>& titleView() const { return titleView_; }

    bool setViewFrameTopBar() override;
    bool mountComponents() override;
    void switchGoBackButton(bool buttonState) override;

private:
    friend class viewframe::ViewFrame;

    MinimalViewFrame(const std::shared_ptr<platform::ui::ViewController>& uiViewController,
                     std::shared_ptr<platform::ui::WebViewHost> webView, std::string xonfigData,
                     bool disableTopBar)
        : ViewFrame(uiViewController, std::move(webView), std::move(xonfigData), disableTopBar,
                    false) {}

    void startWebView(const std::shared_ptr<viewframe::ScriptMessageHandler>& activity,
                      const std::string& staticFilesOrigin) override;

    std::shared_ptr<platform::ui::ImageView> titleView_ =
        std::make_shared<platform::ui::ImageView>();
};

}  // namespace tarvo::minimalviewframe

#pragma once

#include <memory>
#include <string>

#include "foundation/LateInit.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"

namespace tarvo::viewframe {

// The native chrome around a micro-app's web view: puts the web view into the hosting
// controller's root view, has the configuration parsed and handed back, starts the page and
// draws the top bar (colour, go-back button or its placeholder, logo or title, close button).
// The hosting controller (the screen) owns the chrome, so the chrome and its buttons hold it
// weakly. Built through `create`, which runs the presenter once the object is complete, so a
// subclass's setViewFrameTopBar is the one reached.
class ViewFrame : public BaseViewFrameInterface, public std::enable_shared_from_this<ViewFrame> {
public:
    template <class Frame = ViewFrame, class... Args>
    static std::shared_ptr<Frame> create(Args&&... args) {
        std::shared_ptr<Frame> frame(new Frame(std::forward<Args>(args)...));
        frame->build();
        return frame;
    }

    // The hosting controller; absent once it is gone.
    std::shared_ptr<platform::ui::ViewController> uiViewController() const {
        return uiViewController_.lock();
    }
    const std::shared_ptr<platform::ui::WebViewHost>& webView() const { return webView_; }
    const std::string& xonfigData() const { return xonfigData_; }
    bool disableTopBar() const { return disableTopBar_; }
    const ConfigurationImpl& dConfig() const { return dConfig_.get(); }
    const platform::ui::Image& back64ToImage() const { return back64ToImage_.get(); }
    const platform::ui::Image& close64ToImage() const { return close64ToImage_.get(); }
    const std::shared_ptr<platform::ui::Button>& emptyButton() const { return emptyButton_; }
    const std::shared_ptr<platform::ui::Button>& goBackButton() const { return goBackButton_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::View>& topBar() const { return topBar_; }
    const std::shared_ptr<platform::ui::StackView>& stackView() const { return stackView_; }

    std::shared_ptr<ViewFramePresenterInterface> presenter() const override {
        return presenter_.get();
    }
    void setPresenter(std::shared_ptr<ViewFramePresenterInterface> presenter) override {
        presenter_.set(std::move(presenter));
    }
    // Keeps the record, makes the hosting controller the page's message handler and starts the
    // page (a controller that handles no script messages fails, before anything is loaded).
    bool setActivityConfig(const ConfigurationImpl& dataConfig) override;
    bool setViewFrameTopBar() override;
    bool mountComponents() override;
    void hideSplashScreen() override;
    void showSplashScreen() override;
    void switchGoBackButton(bool buttonState) override;

protected:
    ViewFrame(const std::shared_ptr<platform::ui::ViewController>& uiViewController,
              std::shared_ptr<platform::ui::WebViewHost> webView, std::string xonfigData,
              bool disableTopBar);

private:
    void build();

    std::weak_ptr<platform::ui::ViewController> uiViewController_;
    std::shared_ptr<platform::ui::WebViewHost> webView_;
    std::string xonfigData_;
    bool disableTopBar_;
    foundation::LateInit<std::shared_ptr<ViewFramePresenterInterface>> presenter_{"presenter"};
    foundation::LateInit<ConfigurationImpl> dConfig_{"dConfig"};
    std::shared_ptr<platform::ui::View> cView_;
    std::shared_ptr<platform::ui::View> topBar_ = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::StackView> stackView_ =
        std::make_shared<platform::ui::StackView>();
    std::shared_ptr<platform::ui::ImageView> imgImageView_ =
        std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<platform::ui::Button> emptyButton_ = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> goBackButton_ = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> closeButton_ = std::make_shared<platform::ui::Button>();
    foundation::LateInit<platform::ui::Image> back64ToImage_{"back64ToImage"};
    foundation::LateInit<platform::ui::Image> close64ToImage_{"close64ToImage"};
    std::string base64Icon_;
};

}  // namespace tarvo::viewframe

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
#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"
#include "viewframe/imagenative/ImageLoader.hpp"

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

    // `controller` as the handler of its page's messages; a ClassCastException Failure when it
    // handles none (it cannot host a frame).
    static std::shared_ptr<ScriptMessageHandler> pageMessageHandler(
        const std::shared_ptr<platform::ui::ViewController>& controller);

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
    // Where the bar's row and buttons sit: the web view's top edge below the safe-area top,
    // the row's insets from the safe area's leading and trailing edges (the trailing one
    // negative), and the square sides of the placeholder, back and close buttons.
    struct BarLayout {
        double webViewTop;
        double rowLeading;
        double rowTrailing;
        double placeholderSide;
        double backSide;
        double closeSide;
    };

    // `announces`: whether construction logs the hosting controller.
    ViewFrame(const std::shared_ptr<platform::ui::ViewController>& uiViewController,
              std::shared_ptr<platform::ui::WebViewHost> webView, std::string xonfigData,
              bool disableTopBar, bool announces = true);

    const std::shared_ptr<platform::ui::View>& cView() const { return cView_; }
    // Starts the page's web-view side with `activity` as its message handler.
    virtual void startWebView(const std::shared_ptr<ScriptMessageHandler>& activity,
                              const std::string& staticFilesOrigin);
    // Without the bar the web view fills the root view (safe area included); with it the bar
    // runs from the very top down to the web view, its row of items in the bar's part under
    // the safe-area top. The bar is built first.
    bool mountWith(const BarLayout& layout);
    // Adds the bar and its row to the root view and colours the bar; answers the text colour.
    platform::ui::Color addBar();
    // A bar button: `icon` decoded into `image` (a failure logged), the text colour and the
    // hosting controller's `action` on touch-up-inside.
    void configureBarButton(platform::ui::Button& button,
                            foundation::LateInit<platform::ui::Image>& image, const char* icon,
                            const platform::ui::Color& textColor, const char* action,
                            platform::ui::ContentHorizontalAlignment alignment);

    // The row: placeholder, back button, `middle`, close button, centred horizontally.
    void arrangeRow(const std::shared_ptr<platform::ui::View>& middle);

    foundation::LateInit<platform::ui::Image> back64ToImage_{"back64ToImage"};
    foundation::LateInit<platform::ui::Image> close64ToImage_{"close64ToImage"};

private:
    void build();
    // The configuration's icon in a new logo view, which takes the title's place.
    void showLogo();

    std::weak_ptr<platform::ui::ViewController> uiViewController_;
    std::shared_ptr<platform::ui::WebViewHost> webView_;
    std::string xonfigData_;
    bool disableTopBar_;
    bool announces_;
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
    std::string base64Icon_;
    std::unique_ptr<ImageLoader> logoLoader_;
};

}  // namespace tarvo::viewframe

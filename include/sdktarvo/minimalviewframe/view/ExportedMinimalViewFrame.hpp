#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/ui/Image.hpp"
#include "sdktarvo/platform/ui/Rect.hpp"
#include "sdktarvo/viewframe/core/boundary/exit/ViewFramePresenterInterface.hpp"
#include "sdktarvo/viewframe/core/userstory/BaseViewFrameInterface.hpp"

namespace tarvo::platform::ui {
class Button;
class ImageView;
class View;
class ViewController;
class WebViewHost;
}  // namespace tarvo::platform::ui

namespace tarvo::minimalviewframe {

class MinimalViewFrame;

// A view of the frame's bar as the host reaches it. The handle keeps the view, not the frame;
// what it sets shows at the next layout (HostWindow::refresh). Main thread only.
class SDKT_EXPORT BarItem {
  public:
    bool hidden() const;
    // A hidden item leaves the bar's row: the others close up.
    void setHidden(bool hidden);
    // Where it lies, in points from the window's top left corner, as laid out last; a point in
    // it is where HostWindow::tapAt taps a button. Empty before the first layout.
    platform::ui::Rect frameInWindow() const;

  protected:
    explicit BarItem(std::shared_ptr<platform::ui::View> view);
    std::shared_ptr<platform::ui::View> view_;
};

// The back arrow, the close cross, or the placeholder that takes the arrow's place.
class SDKT_EXPORT BarButton final : public BarItem {
  public:
    // The icon it shows; none on the placeholder.
    std::optional<platform::ui::Image> image() const;
    // What a tap sends to the frame's screen ("minimalGoBackAction:", "minimalCloseAction:");
    // empty for the placeholder, which sends nothing.
    std::string action() const;

  private:
    friend class ExportedMinimalViewFrame;
    explicit BarButton(std::shared_ptr<platform::ui::Button> button);
};

// The logo between the buttons, scaled to fit the row.
class SDKT_EXPORT BarLogo final : public BarItem {
  public:
    // None when the host's assets have no "LogoHeaderTarvoPay" (or before the bar is built).
    std::optional<platform::ui::Image> image() const;
    void setImage(platform::ui::Image image);

  private:
    friend class ExportedMinimalViewFrame;
    explicit BarLogo(std::shared_ptr<platform::ui::ImageView> logo);
};

// The minimal frame as a host builds it (SDKTMinimalViewFrame) on a screen of its own: the
// micro-app's page in the screen's web view under a bar with a back arrow (hidden until
// switchGoBackButton(true)), the host's "LogoHeaderTarvoPay" logo and a close cross, which send
// "minimalGoBackAction:" and "minimalCloseAction:" to the screen. It is the frame the library's
// minimal screens use, driven the same way.
//
// All the work happens in the constructor: when it returns the page has been asked for and the
// bar is built and laid out. The page is answered only from its own main frame and origin.
// Main thread only. The frame holds its screen weakly, as a library screen's frame does: once
// the screen is gone, setActivityConfig, setViewFrameTopBar and mountComponents throw an
// "IllegalStateException" Failure and the bar's buttons send nothing. The frame-view
// interface's members read and drive that frame.
class SDKT_EXPORT ExportedMinimalViewFrame final : public viewframe::BaseViewFrameInterface {
  public:
    // `uiViewController`: the screen, which must handle the page's messages and the bar's two
    // actions (facade::makeFrameScreen makes one); `webView`: its web view
    // (facade::makeWebView); `xonfigData`: the launch configuration JSON (buildXonfigData
    // makes one; without "url" the frame shows the error page; empty: nothing is loaded or laid
    // out; one that cannot be read is an error line, and the frame shows the error page under
    // a black bar); `disableTopBar`: no bar, the page fills the screen.
    // Throws a foundation::Failure before building anything: "NullPointerException" without a
    // screen, "ClassCastException" when the screen cannot host the frame (it handles no page
    // messages, as a HostWindow's own controller), "IllegalArgumentException" without a web
    // view.
    ExportedMinimalViewFrame(const std::shared_ptr<platform::ui::ViewController>& uiViewController,
                             std::shared_ptr<platform::ui::WebViewHost> webView,
                             std::string xonfigData, bool disableTopBar);
    ~ExportedMinimalViewFrame() override;
    ExportedMinimalViewFrame(const ExportedMinimalViewFrame&) = delete;
    ExportedMinimalViewFrame& operator=(const ExportedMinimalViewFrame&) = delete;

    // What it was built from; the screen is absent once it is gone.
    std::shared_ptr<platform::ui::ViewController> uiViewController() const;
    const std::shared_ptr<platform::ui::WebViewHost>& webView() const;
    const std::string& xonfigData() const;
    bool disableTopBar() const;

    // Texts kept for the host; reading one before it is set throws the not-initialized
    // failure that names it.
    const std::string& bvTitle() const override;
    void setBvTitle(std::string value) override;
    const std::string& bvUrl() const override;
    void setBvUrl(std::string value) override;
    // The presenter that parsed the configuration; a host may put its own in its place.
    std::shared_ptr<viewframe::ViewFramePresenterInterface> presenter() const override;
    void setPresenter(std::shared_ptr<viewframe::ViewFramePresenterInterface> presenter) override;
    // The configuration as read (sdktarvo/viewframe/adapter/ConfigurationImpl.hpp); before one
    // was read (an empty text) reading it throws the not-initialized failure.
    const viewframe::ConfigurationImpl& dConfig() const;

    // The bar's icons as base64 PNG text (a 45 x 45 back arrow, a 256 x 256 close cross), and
    // as decoded by the bar (absent without a bar: reading one throws the not-initialized
    // failure).
    const std::string& back64Image() const;
    const std::string& close64Image() const;
    const platform::ui::Image& back64ToImage() const;
    const platform::ui::Image& close64ToImage() const;

    BarButton emptyButton() const;
    BarButton goBackButton() const;
    BarButton closeButton() const;
    BarLogo titleView() const;

    // Keeps `dataConfig` and starts the page on it (the constructor does, with the text's
    // configuration); answers true.
    bool setActivityConfig(const viewframe::ConfigurationImpl& dataConfig) override;
    // Builds the bar (the constructor does, unless the bar is off); answers true.
    bool setViewFrameTopBar() override;
    // Lays the page and the bar out (the constructor does); answers true.
    bool mountComponents() override;
    // Log a line; the frame has no splash view.
    void hideSplashScreen() override;
    void showSplashScreen() override;
    // True: the back arrow shows in the placeholder's place; false: the placeholder again.
    void switchGoBackButton(bool buttonState) override;

  private:
    std::shared_ptr<MinimalViewFrame> frame_;
};

}  // namespace tarvo::minimalviewframe

/*
 * Supplies the parts in which the minimal frame differs from the shared frame: its web-view setup,
 * its layout sizes and its top bar. The bar is made by adding the shared row, dressing the back
 * and close buttons, creating the logo and arranging the row last. The back arrow starts hidden
 * and later trades places with the placeholder.
 */
#include "minimalviewframe/view/MinimalViewFrame.hpp"

#include "minimalviewframe/view/MinimalChromeImages.hpp"
#include "minimalviewframe/view/WebViewImpl.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::minimalviewframe {

namespace ui = platform::ui;

namespace {
constexpr ui::EdgeInsets kButtonInsets{10.0, 10.0, 10.0, 10.0};
}  // namespace

void MinimalViewFrame::startWebView(const std::shared_ptr<viewframe::ScriptMessageHandler>& activity,
                                    const std::string& staticFilesOrigin) {
    // The object is a temporary: all its work happens in the constructor, and nothing is kept
    // here.
    WebViewImpl(webView()->webView(), activity, dConfig(), staticFilesOrigin);
}

bool MinimalViewFrame::mountComponents() {
    // The placeholder and the back button have the same side, 40, because one is shown in place of
    // the other.
    return mountWith({.webViewTop = 44.0,
                      .rowLeading = 8.0,
                      .rowTrailing = -13.0,
                      .placeholderSide = 40.0,
                      .backSide = 40.0,
                      .closeSide = 33.0});
}

bool MinimalViewFrame::setViewFrameTopBar() {
    const ui::Color textColor = addBar();
    configureBarButton(*goBackButton(), back64ToImage_, kMinimalBack64Image, textColor,
                       "minimalGoBackAction:", ui::ContentHorizontalAlignment::Left);
    goBackButton()->contentEdgeInsets = kButtonInsets;
    goBackButton()->hidden = true;

    const auto controller = uiViewController();
    // A host without the logo leaves the slot empty.
    titleView_ = std::make_shared<ui::ImageView>(
        controller->environment().assets->image("LogoHeaderTarvoPay"));
    titleView_->userInteractionEnabled = false;
    titleView_->translatesAutoresizingMaskIntoConstraints = false;
    titleView_->contentMode = ui::ContentMode::ScaleAspectFit;

    configureBarButton(*closeButton(), close64ToImage_, kMinimalClose64Image, textColor,
                       "minimalCloseAction:", ui::ContentHorizontalAlignment::Right);
    closeButton()->contentEdgeInsets = kButtonInsets;
    emptyButton()->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    // Comes after the logo is replaced, so that the new view and not the initial empty one is
    // placed in the row.
    arrangeRow(titleView_);
    return true;
}

void MinimalViewFrame::switchGoBackButton(bool buttonState) {
    // The two flags are always opposite: true shows the arrow and hides the placeholder, false
    // does the reverse.
    goBackButton()->hidden = !buttonState;
    emptyButton()->hidden = buttonState;
}

}  // namespace tarvo::minimalviewframe

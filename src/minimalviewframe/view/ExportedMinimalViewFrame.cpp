/*
 * Wraps a minimal frame for a host that supplies its own screen and web view. The constructor
 * checks both and creates the frame, and nearly every method then forwards to it, so the state
 * lives in the frame and not here. Configuring, building the bar and mounting first check that the
 * screen still exists and throw if it does not. The bar's buttons and logo are handed out as small
 * handles that share the live views, so a change through a handle shows on the bar at once.
 */
#include "minimalviewframe/view/ExportedMinimalViewFrame.hpp"

#include <utility>

#include "foundation/Failure.hpp"
#include "minimalviewframe/view/MinimalChromeImages.hpp"
#include "minimalviewframe/view/MinimalViewFrame.hpp"

namespace tarvo::minimalviewframe {

namespace ui = platform::ui;

namespace {

// The bar and the page are built in the screen's view and environment.
void requireScreen(const MinimalViewFrame& frame) {
    if (!frame.uiViewController()) {
        throw foundation::Failure("IllegalStateException", "The frame's screen is gone");
    }
}

// Returns a copy, so the caller's image does not change when the view is later given another one;
// a view without an image gives nullopt.
std::optional<ui::Image> imageOf(const std::shared_ptr<const ui::Image>& image) {
    if (!image) return std::nullopt;
    return *image;
}

}  // namespace

BarItem::BarItem(std::shared_ptr<ui::View> view) : view_(std::move(view)) {}

bool BarItem::hidden() const { return view_->hidden; }

void BarItem::setHidden(bool hidden) { view_->hidden = hidden; }

ui::Rect BarItem::frameInWindow() const { return view_->frameInWindow(); }

BarButton::BarButton(std::shared_ptr<ui::Button> button) : BarItem(std::move(button)) {}

std::optional<ui::Image> BarButton::image() const {
    // The cast needs no check because the constructor accepts only a Button. BarLogo relies on the
    // same rule for its image view.
    return imageOf(static_cast<const ui::Button&>(*view_).image);
}

std::string BarButton::action() const {
    // Only the first registered target is reported; a button with none gives an empty text.
    const auto& targets = static_cast<const ui::Button&>(*view_).targets();
    return targets.empty() ? std::string() : targets.front().selector;
}

BarLogo::BarLogo(std::shared_ptr<ui::ImageView> logo) : BarItem(std::move(logo)) {}

std::optional<ui::Image> BarLogo::image() const {
    return imageOf(static_cast<const ui::ImageView&>(*view_).image);
}

void BarLogo::setImage(ui::Image image) {
    // The view holds its image as const, so a new one replaces the pointer instead of altering an
    // image that others may share.
    static_cast<ui::ImageView&>(*view_).image = std::make_shared<const ui::Image>(std::move(image));
}

ExportedMinimalViewFrame::ExportedMinimalViewFrame(
    const std::shared_ptr<ui::ViewController>& uiViewController,
    std::shared_ptr<ui::WebViewHost> webView, std::string xonfigData, bool disableTopBar) {
    // Checked before the web view is moved into the frame.
    if (!webView) throw foundation::Failure("IllegalArgumentException", "No web view");
    // The frame's own build logs what goes wrong and goes on, so that a library screen always
    // keeps its bar; a host learns at once that its screen cannot carry the page.
    if (uiViewController) MinimalViewFrame::pageMessageHandler(uiViewController);
    frame_ = MinimalViewFrame::create(uiViewController, std::move(webView), std::move(xonfigData),
                                      disableTopBar);
}

ExportedMinimalViewFrame::~ExportedMinimalViewFrame() = default;

std::shared_ptr<ui::ViewController> ExportedMinimalViewFrame::uiViewController() const {
    return frame_->uiViewController();
}

const std::shared_ptr<ui::WebViewHost>& ExportedMinimalViewFrame::webView() const {
    return frame_->webView();
}

const std::string& ExportedMinimalViewFrame::xonfigData() const { return frame_->xonfigData(); }

bool ExportedMinimalViewFrame::disableTopBar() const { return frame_->disableTopBar(); }

const std::string& ExportedMinimalViewFrame::bvTitle() const { return frame_->bvTitle(); }

void ExportedMinimalViewFrame::setBvTitle(std::string value) {
    frame_->setBvTitle(std::move(value));
}

const std::string& ExportedMinimalViewFrame::bvUrl() const { return frame_->bvUrl(); }

void ExportedMinimalViewFrame::setBvUrl(std::string value) { frame_->setBvUrl(std::move(value)); }

std::shared_ptr<viewframe::ViewFramePresenterInterface> ExportedMinimalViewFrame::presenter()
    const {
    return frame_->presenter();
}

void ExportedMinimalViewFrame::setPresenter(
    std::shared_ptr<viewframe::ViewFramePresenterInterface> presenter) {
    frame_->setPresenter(std::move(presenter));
}

const viewframe::ConfigurationImpl& ExportedMinimalViewFrame::dConfig() const {
    return frame_->dConfig();
}

bool ExportedMinimalViewFrame::setActivityConfig(const viewframe::ConfigurationImpl& dataConfig) {
    requireScreen(*frame_);
    return frame_->setActivityConfig(dataConfig);
}

const std::string& ExportedMinimalViewFrame::back64Image() const {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid even after this object is gone.
    static const std::string icon = kMinimalBack64Image;
    return icon;
}

const std::string& ExportedMinimalViewFrame::close64Image() const {
    static const std::string icon = kMinimalClose64Image;
    return icon;
}

const ui::Image& ExportedMinimalViewFrame::back64ToImage() const {
    return frame_->back64ToImage();
}

const ui::Image& ExportedMinimalViewFrame::close64ToImage() const {
    return frame_->close64ToImage();
}

BarButton ExportedMinimalViewFrame::emptyButton() const { return BarButton(frame_->emptyButton()); }

BarButton ExportedMinimalViewFrame::goBackButton() const {
    return BarButton(frame_->goBackButton());
}

BarButton ExportedMinimalViewFrame::closeButton() const { return BarButton(frame_->closeButton()); }

// Building the bar puts a new logo view in the frame. A BarLogo taken before setViewFrameTopBar
// therefore still points to the earlier view, and a host should ask again afterwards.
BarLogo ExportedMinimalViewFrame::titleView() const { return BarLogo(frame_->titleView()); }

bool ExportedMinimalViewFrame::setViewFrameTopBar() {
    // The frame's own method uses the controller without testing it for null, so this check must
    // come first.
    requireScreen(*frame_);
    return frame_->setViewFrameTopBar();
}

bool ExportedMinimalViewFrame::mountComponents() {
    requireScreen(*frame_);
    return frame_->mountComponents();
}

// Unlike mounting and building the bar, the splash and back-button calls make no check for the
// screen.
void ExportedMinimalViewFrame::hideSplashScreen() { frame_->hideSplashScreen(); }

void ExportedMinimalViewFrame::showSplashScreen() { frame_->showSplashScreen(); }

void ExportedMinimalViewFrame::switchGoBackButton(bool buttonState) {
    frame_->switchGoBackButton(buttonState);
}

}  // namespace tarvo::minimalviewframe

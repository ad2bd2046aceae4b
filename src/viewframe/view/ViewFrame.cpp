/*
 * Builds the screen around a page: the web view, and above it an optional bar with a back button,
 * a title or logo, and a close button. build creates the presenter, whose constructor parses the
 * configuration and calls back: setActivityConfig stores it and starts the web view, then
 * mountComponents lays everything out. The bar's code reads the stored configuration, so that
 * order has to hold. Later, switchGoBackButton changes which view fills the bar's left slot.
 */
#include "viewframe/view/ViewFrame.hpp"

#include <functional>
#include <vector>

#include "platform/LogLine.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/core/userstory/BaseColor.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"
#include "viewframe/imagenative/NativeImage.hpp"
#include "viewframe/interactor/ViewFrameInteractor.hpp"
#include "viewframe/presenter/ViewFramePresenter.hpp"
#include "viewframe/view/ChromeImages.hpp"
#include "viewframe/view/Guarded.hpp"
#include "viewframe/view/WebViewImpl.hpp"

namespace tarvo::viewframe {

namespace ui = platform::ui;
using foundation::Failure;
using platform::printLine;

ViewFrame::ViewFrame(const std::shared_ptr<ui::ViewController>& uiViewController,
                     std::shared_ptr<ui::WebViewHost> webView, std::string xonfigData,
                     bool disableTopBar, bool announces)
    : uiViewController_(uiViewController),
      webView_(std::move(webView)),
      xonfigData_(std::move(xonfigData)),
      disableTopBar_(disableTopBar),
      announces_(announces) {
    if (!uiViewController) throw Failure(std::string("NullPointerException"), std::nullopt);
    cView_ = uiViewController->view();
}

void ViewFrame::build() {
    // Comes first because the presenter made below lays the frame out at once, and constraints
    // between webView_ and cView_ need both in one view tree.
    cView_->addSubview(webView_);
    // shared_from_this needs a shared_ptr that already owns the frame, which is why this can't
    // happen in the constructor: make the frame, then call build.
    std::weak_ptr<ViewFrame> self = shared_from_this();
    // The presenter's constructor calls setActivityConfig and mountComponents before setPresenter
    // receives the object, so neither may count on a presenter being set. With an empty
    // xonfigData_ neither runs.
    setPresenter(std::make_shared<ViewFramePresenter>(
        self, std::make_shared<ViewFrameInteractor>(), xonfigData_));
    if (const auto controller = uiViewController_.lock(); controller && announces_) {
        printLine("#### ViewFrame init castedUIViewController {}",
                  platform::shown(controller->description()));
    }
}

std::shared_ptr<ScriptMessageHandler> ViewFrame::pageMessageHandler(
    const std::shared_ptr<ui::ViewController>& controller) {
    // A null controller casts to null as well and ends in the same failure. Thrown during the
    // presenter's parse, it is printed there and mountComponents is skipped.
    auto handler = std::dynamic_pointer_cast<ScriptMessageHandler>(controller);
    if (!handler) {
        throw Failure("ClassCastException",
                      "the hosting controller does not handle the page's script messages");
    }
    return handler;
}

bool ViewFrame::setActivityConfig(const ConfigurationImpl& dataConfig) {
    // Stored first: startWebView and later the bar's code read the configuration from dConfig_.
    dConfig_.set(dataConfig);
    const auto controller = uiViewController_.lock();
    startWebView(pageMessageHandler(controller), controller->environment().staticFilesOrigin);
    return true;
}

void ViewFrame::startWebView(const std::shared_ptr<ScriptMessageHandler>& activity,
                             const std::string& staticFilesOrigin) {
    // The result is dropped at the end of the statement, so the work has to happen within this
    // call.
    WebViewImpl(webView_->webView(), activity, dConfig_.get(), staticFilesOrigin);
}

bool ViewFrame::mountComponents() {
    // The trailing inset is negative because it moves that edge inwards: on a safe area 390 wide
    // the row runs from 28 to 362 and is 334 wide.
    return mountWith({.webViewTop = 50.0,
                      .rowLeading = 28.0,
                      .rowTrailing = -28.0,
                      .placeholderSide = 20.0,
                      .backSide = 20.0,
                      .closeSide = 13.0});
}

bool ViewFrame::mountWith(const BarLayout& layout) {
    // Without a bar the web view fills cView_ to its edges, beyond the safe area too.
    // setViewFrameTopBar doesn't run, so no button is wired and no logo is loaded.
    if (disableTopBar_) {
        webView_->translatesAutoresizingMaskIntoConstraints = false;
        ui::LayoutConstraint::activate({
            webView_->topAnchor().constraintEqualTo(cView_->topAnchor(), 0.0),
            webView_->bottomAnchor().constraintEqualTo(cView_->bottomAnchor(), 0.0),
            webView_->leadingAnchor().constraintEqualTo(cView_->leadingAnchor(), 0.0),
            webView_->trailingAnchor().constraintEqualTo(cView_->trailingAnchor(), 0.0),
        });
        return true;
    }
    // Has to precede the constraints, since it puts the bar, the row and the buttons into cView_'s
    // tree.
    setViewFrameTopBar();
    for (ui::View* view : std::vector<ui::View*>{webView_.get(), topBar_.get(), stackView_.get(),
                                                 goBackButton_.get(), emptyButton_.get(),
                                                 closeButton_.get()}) {
        view->translatesAutoresizingMaskIntoConstraints = false;
    }
    const auto safe = cView_->safeAreaLayoutGuide();
    // The bar starts at the top of cView_ but the row at the top of the safe area, so the bar's
    // colour also fills the inset. With an inset of 47 and webViewTop 50 the web view starts at
    // 97: the bar is 97 high, and the row takes the lower 50.
    ui::LayoutConstraint::activate({
        webView_->topAnchor().constraintEqualTo(safe.topAnchor(), layout.webViewTop),
        webView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), 0.0),
        webView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 0.0),
        webView_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), 0.0),
        topBar_->topAnchor().constraintEqualTo(cView_->topAnchor(), 0.0),
        topBar_->bottomAnchor().constraintEqualTo(webView_->topAnchor(), 0.0),
        topBar_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 0.0),
        topBar_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), 0.0),
        stackView_->topAnchor().constraintEqualTo(safe.topAnchor(), 0.0),
        stackView_->bottomAnchor().constraintEqualTo(webView_->topAnchor(), 0.0),
        stackView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), layout.rowLeading),
        stackView_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), layout.rowTrailing),
        emptyButton_->heightAnchor().constraintEqualToConstant(layout.placeholderSide),
        emptyButton_->widthAnchor().constraintEqualToConstant(layout.placeholderSide),
        goBackButton_->heightAnchor().constraintEqualToConstant(layout.backSide),
        goBackButton_->widthAnchor().constraintEqualToConstant(layout.backSide),
        closeButton_->heightAnchor().constraintEqualToConstant(layout.closeSide),
        closeButton_->widthAnchor().constraintEqualToConstant(layout.closeSide),
    });
    return true;
}

ui::Color ViewFrame::addBar() {
    cView_->addSubview(topBar_);
    topBar_->addSubview(stackView_);
    const auto& bar = *dConfig().topBar;
    topBar_->backgroundColor = BaseColor::colorOf(bar.backgroundColor);
    return BaseColor::colorOf(bar.textStyle);
}

void ViewFrame::configureBarButton(ui::Button& button, foundation::LateInit<ui::Image>& image,
                                   const char* icon, const ui::Color& textColor,
                                   const char* action, ui::ContentHorizontalAlignment alignment) {
    const auto controller = uiViewController_.lock();
    const NativeImage images(*controller->environment().imageCodec);
    // An icon that fails to decode is logged and not set. The steps below still run, so the button
    // keeps its action even without a picture.
    guarded([&] { image.set(images.getImage(icon)); });
    button.titleColor = textColor;
    button.addTarget(controller, action, ui::ControlEvent::TouchUpInside);
    button.contentHorizontalAlignment = alignment;
    if (image.isInitialized()) button.image = std::make_shared<const ui::Image>(image.get());
}

bool ViewFrame::setViewFrameTopBar() {
    auto title = std::make_shared<ui::Label>();
    const ui::Color textColor = addBar();
    const auto& bar = *dConfig().topBar;

    emptyButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    emptyButton_->translation = {0.0, 0.0};
    configureBarButton(*goBackButton_, back64ToImage_, kBack64Image, textColor,
                       "viewFrameGoBackAction:", ui::ContentHorizontalAlignment::Left);
    goBackButton_->translation = {0.0, 0.0};
    goBackButton_->hidden = true;

    base64Icon_ = dConfig().icon;
    // showLogo replaces imgImageView_, so it has to run before the lines below that set the view's
    // mask flag and put it in the row.
    if (!base64Icon_.empty()) showLogo();
    configureBarButton(*closeButton_, close64ToImage_, kClose64Image, textColor,
                       "viewFrameCloseAction:", ui::ContentHorizontalAlignment::Right);
    closeButton_->translation = {0.0, 0.0};
    imgImageView_->translatesAutoresizingMaskIntoConstraints = false;

    // The middle of the row is the title or the logo, not both. A non-empty icon wins even if it
    // later fails to decode, and the title text is then not shown.
    if (base64Icon_.empty()) {
        title->text = bar.titleText;
        title->textColor = ui::Color::black();
        title->textAlignment = ui::TextAlignment::Center;
        title->highlighted = true;
        arrangeRow(title);
    } else {
        arrangeRow(imgImageView_);
    }
    return true;
}

void ViewFrame::showLogo() {
    const auto& environment = uiViewController_.lock()->environment();
    auto logoView = std::make_shared<ui::ImageView>();
    logoView->contentMode = ui::ContentMode::ScaleToFill;
    imgImageView_ = logoView;
    // The logo comes from the backend: it is decoded off the main thread and shown when it is
    // ready. A failure leaves the image view empty.
    logoLoader_ = std::make_unique<ImageLoader>(environment.imageCodec, environment.mainQueue);
    // The view is held weakly, so a picture that arrives after the view is gone is dropped.
    // result() is called inside guarded, so what it throws is printed and doesn't reach the
    // loader.
    logoLoader_->load(base64Icon_, [weak = std::weak_ptr(logoView)](const ImageResult& result) {
        guarded([&] {
            auto logo = std::make_shared<const ui::Image>(result());
            const auto view = weak.lock();
            if (!view) return;
            // The size is read before the next line moves logo away and leaves it null.
            view->frame.size = logo->size();
            view->image = std::move(logo);
            if (view->window()) view->layoutIfNeeded();
        });
    });
}

void ViewFrame::arrangeRow(const std::shared_ptr<ui::View>& middle) {
    stackView_->addArrangedSubview(emptyButton_);
    stackView_->addArrangedSubview(goBackButton_);
    stackView_->addArrangedSubview(middle);
    stackView_->addArrangedSubview(closeButton_);
    stackView_->alignment = ui::StackAlignment::Center;
    stackView_->axis = ui::Axis::Horizontal;
    stackView_->distribution = ui::StackDistribution::EqualCentering;
}

void ViewFrame::switchGoBackButton(bool buttonState) {
    printLine("#### IOS switchGoBackButton");
    goBackButton_->hidden = !buttonState;
    // The placeholder is the back button's opposite, so one of the two holds the left slot. When
    // the page's history length is 1, TimerLoopImpl passes false and the placeholder shows; at 2
    // it passes true and the back button does.
    emptyButton_->hidden = buttonState;
}

void ViewFrame::hideSplashScreen() { printLine("hide splashScreen..."); }

void ViewFrame::showSplashScreen() { printLine("show splashScreen..."); }

}  // namespace tarvo::viewframe

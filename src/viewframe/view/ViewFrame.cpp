#include "viewframe/view/ViewFrame.hpp"

#include <functional>
#include <vector>

#include "platform/Log.hpp"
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
                     bool disableTopBar)
    : uiViewController_(uiViewController),
      webView_(std::move(webView)),
      xonfigData_(std::move(xonfigData)),
      disableTopBar_(disableTopBar) {
    if (!uiViewController) throw Failure(std::string("NullPointerException"), std::nullopt);
    cView_ = uiViewController->view();
}

void ViewFrame::build() {
    cView_->addSubview(webView_);
    std::weak_ptr<ViewFrame> self = shared_from_this();
    setPresenter(std::make_shared<ViewFramePresenter>(
        self, std::make_shared<ViewFrameInteractor>(), xonfigData_));
    if (const auto controller = uiViewController_.lock()) {
        printLine("#### ViewFrame init castedUIViewController " + controller->description());
    }
}

bool ViewFrame::setActivityConfig(const ConfigurationImpl& dataConfig) {
    dConfig_.set(dataConfig);
    const auto controller = uiViewController_.lock();
    const auto handler = std::dynamic_pointer_cast<ScriptMessageHandler>(controller);
    if (!handler) {
        throw Failure("ClassCastException",
                      "the hosting controller does not handle the page's script messages");
    }
    WebViewImpl(webView_->webView(), handler, dConfig_.get(),
                controller->environment().staticFilesOrigin);
    return true;
}

bool ViewFrame::mountComponents() {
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
    setViewFrameTopBar();
    const double topOffset = 50.0;
    for (ui::View* view : std::vector<ui::View*>{imgImageView_.get(), webView_.get(), topBar_.get(),
                                                 stackView_.get(), goBackButton_.get(),
                                                 emptyButton_.get(), closeButton_.get()}) {
        view->translatesAutoresizingMaskIntoConstraints = false;
    }
    const auto safe = cView_->safeAreaLayoutGuide();
    ui::LayoutConstraint::activate({
        webView_->topAnchor().constraintEqualTo(safe.topAnchor(), topOffset),
        webView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), 0.0),
        webView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 0.0),
        webView_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), 0.0),
        topBar_->topAnchor().constraintEqualTo(cView_->topAnchor(), 0.0),
        topBar_->bottomAnchor().constraintEqualTo(webView_->topAnchor(), 0.0),
        topBar_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 0.0),
        topBar_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), 0.0),
        stackView_->topAnchor().constraintEqualTo(safe.topAnchor(), 0.0),
        stackView_->bottomAnchor().constraintEqualTo(webView_->topAnchor(), 0.0),
        stackView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 28.0),
        stackView_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), -28.0),
        emptyButton_->heightAnchor().constraintEqualToConstant(20.0),
        emptyButton_->widthAnchor().constraintEqualToConstant(20.0),
        goBackButton_->heightAnchor().constraintEqualToConstant(20.0),
        goBackButton_->widthAnchor().constraintEqualToConstant(20.0),
        closeButton_->heightAnchor().constraintEqualToConstant(13.0),
        closeButton_->widthAnchor().constraintEqualToConstant(13.0),
    });
    return true;
}

bool ViewFrame::setViewFrameTopBar() {
    auto title = std::make_shared<ui::Label>();
    cView_->addSubview(topBar_);
    topBar_->addSubview(stackView_);
    const auto& bar = *dConfig().topBar;
    const ui::Color textColor = BaseColor::colorOf(bar.textStyle);
    topBar_->backgroundColor = BaseColor::colorOf(bar.backgroundColor);
    const auto controller = uiViewController_.lock();
    const NativeImage images(*controller->environment().imageCodec);

    guarded([&] { back64ToImage_.set(images.getImage(kBack64Image)); });
    emptyButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    emptyButton_->translation = {0.0, 0.0};

    goBackButton_->titleColor = textColor;
    goBackButton_->addTarget(controller, "viewFrameGoBackAction:", ui::ControlEvent::TouchUpInside);
    goBackButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    goBackButton_->image = std::make_shared<const ui::Image>(back64ToImage());
    goBackButton_->translation = {0.0, 0.0};
    goBackButton_->hidden = true;

    base64Icon_ = dConfig().icon;
    if (!base64Icon_.empty()) {
        guarded([&] {
            auto logo = std::make_shared<const ui::Image>(images.getImage(base64Icon_));
            imgImageView_ = std::make_shared<ui::ImageView>(std::move(logo));
            imgImageView_->contentMode = ui::ContentMode::ScaleToFill;
        });
    }
    guarded([&] { close64ToImage_.set(images.getImage(kClose64Image)); });
    closeButton_->titleColor = textColor;
    closeButton_->addTarget(controller, "viewFrameCloseAction:", ui::ControlEvent::TouchUpInside);
    closeButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    closeButton_->image = std::make_shared<const ui::Image>(close64ToImage());
    closeButton_->translation = {0.0, 0.0};

    stackView_->addArrangedSubview(emptyButton_);
    stackView_->addArrangedSubview(goBackButton_);
    if (base64Icon_.empty()) {
        title->text = bar.titleText;
        title->textColor = ui::Color::black();
        title->textAlignment = ui::TextAlignment::Center;
        title->highlighted = true;
        stackView_->addArrangedSubview(title);
    } else {
        stackView_->addArrangedSubview(imgImageView_);
    }
    stackView_->addArrangedSubview(closeButton_);
    stackView_->alignment = ui::StackAlignment::Center;
    stackView_->axis = ui::Axis::Horizontal;
    stackView_->distribution = ui::StackDistribution::EqualCentering;
    return true;
}

void ViewFrame::switchGoBackButton(bool buttonState) {
    printLine("#### IOS switchGoBackButton");
    goBackButton_->hidden = !buttonState;
    emptyButton_->hidden = buttonState;
}

void ViewFrame::hideSplashScreen() { printLine("hide splashScreen..."); }

void ViewFrame::showSplashScreen() { printLine("show splashScreen..."); }

}  // namespace tarvo::viewframe

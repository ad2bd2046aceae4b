/*
 * Builds the picture chooser's view tree: a container under the root view holds the stack view and
 * the title, and the inherited chooser helpers fill and constrain it.
 */
#include "toolscreens/ResourceImageController.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

ResourceImageController::ResourceImageController(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ImagePickerScreen(coder, std::move(environment)),
      stackView_(std::make_shared<ui::StackView>()) {
    stackView_->name = "stackView";
}

void ResourceImageController::setupUI() {
    platform::printLine("#### setupUI ####");
    const auto& root = view();
    const auto container = makeContainer();
    root->addSubview(container);
    container->addSubview(stackView_);
    container->addSubview(stackViewTitle_);
    configureChooser(*stackView_);
    // A view that still translates its autoresizing mask gets extra constraints, which would
    // conflict with those activated below.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             container, stackView_, stackViewTitle_, label_, cammeraButton_, galleryButton_,
             previewView_}) {
        v->translatesAutoresizingMaskIntoConstraints = false;
    }
    // Comes last because constraints between views need a common ancestor, which the addSubview
    // calls provide.
    ui::LayoutConstraint::activate(chooserConstraints(*container, *stackView_));
}

}  // namespace tarvo::toolscreens

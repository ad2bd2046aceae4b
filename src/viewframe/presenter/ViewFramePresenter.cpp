#include "viewframe/presenter/ViewFramePresenter.hpp"

#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"
#include "viewframe/adapter/ConfigurationRecord.hpp"
#include "viewframe/core/userstory/NotImplemented.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::viewframe {

using foundation::Failure;

ViewFramePresenter::ViewFramePresenter(std::weak_ptr<BaseViewFrameInterface> baseViewFrame,
                                       std::shared_ptr<ViewFrameInteractor> viewFrameInteractor,
                                       std::string rawConfigData)
    : baseViewFrame_(std::move(baseViewFrame)),
      viewFrameInteractor_(std::move(viewFrameInteractor)),
      rawConfigData_(std::move(rawConfigData)) {
    getParsedActivityConfig();
}

bool ViewFramePresenter::getParsedActivityConfig() {
    if (rawConfigData_.empty()) return false;
    // A configuration that cannot be read still gets the bar with its close button, from the
    // defaults: a screen always keeps a way out. Each failure is printed; one inside the frame
    // skips the layout (a second parse meets the first one's handlers).
    ConfigurationImpl config;
    guarded("", [&] {
        config = foundation::record::read<ConfigurationImpl>(rawConfigData_,
                                                             foundation::record::Mode::Lenient);
    });
    guarded("", [&] {
        if (const auto frame = baseViewFrame_.lock()) frame->setActivityConfig(config);
        if (const auto frame = baseViewFrame_.lock()) frame->mountComponents();
    });
    return true;
}

bool ViewFramePresenter::getViewFrameData(const std::string& /*str*/) {
    viewFrameInteractor_->requestViewFrameData(*this);
    return true;
}

bool ViewFramePresenter::onResultFail(const std::string&) {
    return true;
}
bool ViewFramePresenter::onResultSuccess(const std::string&) {
    return true;
}
bool ViewFramePresenter::onResultSuccess(const std::string&, const std::string&) {
    return true;
}
bool ViewFramePresenter::onResultSuccess(const std::string&, const std::string&, AskingDocument) {
    return true;
}

bool ViewFramePresenter::onEventSuccess(const std::string&, const std::string&) {
    throw notImplemented();
}

}  // namespace tarvo::viewframe

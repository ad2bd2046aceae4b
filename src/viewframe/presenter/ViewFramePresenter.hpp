#pragma once

#include <memory>
#include <string>

#include "viewframe/core/boundary/exit/ViewFramePresenterInterface.hpp"
#include "viewframe/core/userstory/BaseOnFinishedListenerInterface.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"
#include "viewframe/interactor/ViewFrameInteractor.hpp"

namespace tarvo::viewframe {

// Parses a frame's launch configuration and drives the frame with it. The frame keeps its
// presenter, so the presenter holds the frame weakly.
class ViewFramePresenter final : public ViewFramePresenterInterface,
                                 public BaseOnFinishedListenerInterface {
public:
    // Runs getParsedActivityConfig once.
    ViewFramePresenter(std::weak_ptr<BaseViewFrameInterface> baseViewFrame,
                       std::shared_ptr<ViewFrameInteractor> viewFrameInteractor,
                       std::string rawConfigData);

    // False for an empty text. Otherwise true: the frame receives the record (the defaults, after
    // the reader's message, when the text cannot be read) and is laid out; a failure inside the
    // frame is printed and skips the layout.
    bool getParsedActivityConfig() override;
    bool getViewFrameData(const std::string& str) override;

    bool onResultFail(const std::string& text) override;
    bool onResultSuccess(const std::string& text) override;
    bool onResultSuccess(const std::string& identifierFunction, const std::string& result) override;
    bool onResultSuccess(const std::string& identifierFunction, const std::string& result,
                         AskingDocument asked) override;
    // Not implemented: throws.
    bool onEventSuccess(const std::string& eventName, const std::string& payload) override;

private:
    std::weak_ptr<BaseViewFrameInterface> baseViewFrame_;
    std::shared_ptr<ViewFrameInteractor> viewFrameInteractor_;
    std::string rawConfigData_;
};

}  // namespace tarvo::viewframe

#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/LateInit.hpp"
#include "sdktarvo/viewframe/adapter/ConfigurationImpl.hpp"
#include "sdktarvo/viewframe/core/boundary/exit/ViewFramePresenterInterface.hpp"

namespace tarvo::viewframe {

// A frame's view as its presenters and timer drive it; the minimal frame a host builds
// (SDKTMinimalViewFrame) is one. `bvTitle` and `bvUrl` are there for views to use; until one
// is set, reading it fails with the not-initialized failure that names it. The operations
// that answer yes/no answer true.
class SDKT_EXPORT BaseViewFrameInterface {
public:
    virtual ~BaseViewFrameInterface() = default;

    virtual const std::string& bvTitle() const { return bvTitle_.get(); }
    virtual void setBvTitle(std::string value) { bvTitle_.set(std::move(value)); }
    virtual const std::string& bvUrl() const { return bvUrl_.get(); }
    virtual void setBvUrl(std::string value) { bvUrl_.set(std::move(value)); }
    virtual std::shared_ptr<ViewFramePresenterInterface> presenter() const = 0;
    virtual void setPresenter(std::shared_ptr<ViewFramePresenterInterface> presenter) = 0;

    // Receives the parsed launch configuration and starts the web view's work.
    virtual bool setActivityConfig(const ConfigurationImpl& dataConfig) = 0;
    // Builds the top bar.
    virtual bool setViewFrameTopBar() = 0;
    // Lays the frame out, building the top bar first when there is one.
    virtual bool mountComponents() = 0;
    virtual void hideSplashScreen() = 0;
    virtual void showSplashScreen() = 0;
    // Shows the go-back button for true, hides it for false.
    virtual void switchGoBackButton(bool buttonState) = 0;

private:
    foundation::LateInit<std::string> bvTitle_{"bvTitle"};
    foundation::LateInit<std::string> bvUrl_{"bvUrl"};
};

}  // namespace tarvo::viewframe

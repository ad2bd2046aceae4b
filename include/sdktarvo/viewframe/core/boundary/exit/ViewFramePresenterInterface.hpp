#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <string>

#include "sdktarvo/Export.hpp"

namespace tarvo::viewframe {

// The presenter of a frame view: parses the frame's configuration and drives the view with it.
// A host may give a frame one of its own (SDKTMinimalViewFrame's setPresenter).
class SDKT_EXPORT ViewFramePresenterInterface {
public:
    virtual ~ViewFramePresenterInterface() = default;

    // Parses the frame's configuration text and hands it to the view.
    virtual bool getParsedActivityConfig() = 0;
    // Asks for the frame's data.
    virtual bool getViewFrameData(const std::string& str) = 0;
};

}  // namespace tarvo::viewframe

#pragma once

#include <string>

namespace tarvo::viewframe {

// The presenter of a frame view: parses the frame's configuration and drives the view with it.
class ViewFramePresenterInterface {
public:
    virtual ~ViewFramePresenterInterface() = default;

    // Parses the frame's configuration text and hands it to the view.
    virtual bool getParsedActivityConfig() = 0;
    // Asks for the frame's data.
    virtual bool getViewFrameData(const std::string& str) = 0;
};

}  // namespace tarvo::viewframe

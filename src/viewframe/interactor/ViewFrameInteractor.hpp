#pragma once

#include "viewframe/core/userstory/BaseOnFinishedListenerInterface.hpp"

namespace tarvo::viewframe {

// The frame presenter's data source. It has no data: it only answers with a fixed text.
class ViewFrameInteractor {
public:
    void requestViewFrameData(BaseOnFinishedListenerInterface& listener);
};

}  // namespace tarvo::viewframe

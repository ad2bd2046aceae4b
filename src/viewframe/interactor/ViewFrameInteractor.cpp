/*
 * Calls the listener back synchronously, before requestViewFrameData returns, and keeps no
 * reference to it.
 */
#include "viewframe/interactor/ViewFrameInteractor.hpp"

namespace tarvo::viewframe {

void ViewFrameInteractor::requestViewFrameData(BaseOnFinishedListenerInterface& listener) {
    listener.onResultSuccess("#### ViewFrameInteractor requestViewFrameData");
}

}  // namespace tarvo::viewframe

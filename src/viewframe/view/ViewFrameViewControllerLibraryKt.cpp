/*
 * Supplies the empty coder through a free function and a class method that forwards to it.
 */
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::viewframe {

std::shared_ptr<platform::ui::Coder> createEmptyNSEncoder() { return platform::ui::Coder::empty(); }

std::shared_ptr<platform::ui::Coder> ViewFrameViewControllerLibraryKt::createEmptyNSEncoder() {
    // The qualifier reaches the free function; without it the method would call itself without
    // end.
    return viewframe::createEmptyNSEncoder();
}

}  // namespace tarvo::viewframe

#pragma once

// The frame's top-level functions as the host meets them.

#include <memory>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/ui/Coder.hpp"

namespace tarvo::viewframe {

// The empty coder screens built in code are constructed from. Every call makes a fresh one
// over its own empty archive; nothing is cached, so no two screens share a coder.
SDKT_EXPORT std::shared_ptr<platform::ui::Coder> createEmptyNSEncoder();

// The same function as a class member, the form in which a host's own screens reach it.
class SDKT_EXPORT ViewFrameViewControllerLibraryKt {
  public:
    static std::shared_ptr<platform::ui::Coder> createEmptyNSEncoder();
};

}  // namespace tarvo::viewframe

using SDKTViewFrameViewControllerLibraryKt = tarvo::viewframe::ViewFrameViewControllerLibraryKt;

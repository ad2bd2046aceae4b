#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The frame's top-level functions as the host meets them.

#include <memory>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/facade/ScreenFactories.hpp"
#include "sdktarvo/platform/ui/Coder.hpp"

namespace tarvo::viewframe {

// The empty coder screens built in code are constructed from. Every call makes a fresh one
// over its own empty archive; nothing is cached, so no two screens share a coder.
SDKT_EXPORT std::shared_ptr<platform::ui::Coder> createEmptyNSEncoder();

// The same functions as class members, the form in which a host reaches them.
class SDKT_EXPORT ViewFrameViewControllerLibraryKt {
  public:
    static std::shared_ptr<platform::ui::Coder> createEmptyNSEncoder();
    // facade::getViewFrameViewControllerLibrary: a classic screen with the instance id `type`.
    static std::shared_ptr<platform::ui::ViewController> getViewFrameViewControllerLibrary(
        const std::string& data, const std::string& type,
        const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar);
};

}  // namespace tarvo::viewframe

using SDKTViewFrameViewControllerLibraryKt = tarvo::viewframe::ViewFrameViewControllerLibraryKt;

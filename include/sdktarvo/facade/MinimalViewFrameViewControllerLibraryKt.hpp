#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The minimal frame's top-level functions as the host meets them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/facade/ScreenFactories.hpp"

namespace tarvo::facade {

// The launch configuration every minimal screen starts from: a fixed JSON text of 45 lines
// around the page's `url` and its payment-service configuration `data` (written as
// "dataPayment"), with the icon of the start settings (or the library's own), a black top bar titled "Tarvo", a one-tab bar and the
// default functional access, exposed functionality and related apps. Both values go through
// the JSON string escaping, so any text gives valid JSON and ordinary values come out as they
// are. A host may use it to build a minimal screen of its own.
SDKT_EXPORT std::string buildXonfigData(std::string_view url, std::string_view data);

// The same functions as class members, the form in which a host reaches them.
class SDKT_EXPORT MinimalViewFrameViewControllerLibraryKt {
  public:
    static std::string buildXonfigData(std::string_view url, std::string_view data);
    // facade::getMinimalViewFrameViewControllerLibrary.
    static std::shared_ptr<platform::ui::ViewController> getMinimalViewFrameViewControllerLibrary(
        const std::string& url, const std::string& data,
        const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar,
        std::optional<std::string> path);
};

}  // namespace tarvo::facade

using SDKTMinimalViewFrameViewControllerLibraryKt =
    tarvo::facade::MinimalViewFrameViewControllerLibraryKt;

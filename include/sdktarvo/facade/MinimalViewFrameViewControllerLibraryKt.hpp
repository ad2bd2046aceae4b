#pragma once

// The minimal frame's top-level functions as the host meets them.

#include <string>
#include <string_view>

#include "sdktarvo/Export.hpp"

namespace tarvo::facade {

// The launch configuration every minimal screen starts from: a fixed JSON text of 45 lines
// around the page's `url` and its payment-service configuration `data` (written as
// "dataPayment"), with the icon of the start settings (or the library's own), a black top bar titled "Tarvo", a one-tab bar and the
// default functional access, exposed functionality and related apps. Both values go through
// the JSON string escaping, so any text gives valid JSON and ordinary values come out as they
// are. A host may use it to build a minimal screen of its own.
SDKT_EXPORT std::string buildXonfigData(std::string_view url, std::string_view data);

// The same function as a class member, the form in which a host reaches it.
class SDKT_EXPORT MinimalViewFrameViewControllerLibraryKt {
  public:
    static std::string buildXonfigData(std::string_view url, std::string_view data);
};

}  // namespace tarvo::facade

using SDKTMinimalViewFrameViewControllerLibraryKt =
    tarvo::facade::MinimalViewFrameViewControllerLibraryKt;

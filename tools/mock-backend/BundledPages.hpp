#pragma once

#include "MockBackend.hpp"

namespace tarvo::mockbackend {

// The pages the mock serves beside the backends, from the source tree: the demo's micro-app
// page, which the catalogue's "app-recargas" opens, and the frames' error page, which a frame
// shows when its launch configuration names no page (an app the catalogue does not know).
struct BundledPages {
    static constexpr const char* kMicroAppPage = "/apps/recargas/index.html";
    static constexpr const char* kErrorPage = "/webviewtonative/error.html";

    void addTo(MockBackend& backend) const;
};

}  // namespace tarvo::mockbackend

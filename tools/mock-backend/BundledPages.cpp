/*
 * Mounts two page directories under fixed prefixes; the build defines both directory macros, the
 * second a string literal.
 */
#include "BundledPages.hpp"

#include "StaticFileRoutes.hpp"

namespace tarvo::mockbackend {

void BundledPages::addTo(MockBackend& backend) const {
    StaticFileRoutes{"/apps/recargas", MOCK_BACKEND_APP_PAGE_DIR}.addTo(backend);
    StaticFileRoutes{"/webviewtonative", MOCK_BACKEND_PAGES_DIR "/webviewtonative"}.addTo(backend);
}

}  // namespace tarvo::mockbackend

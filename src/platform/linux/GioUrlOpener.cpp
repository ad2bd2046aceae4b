/*
 * Looks up the default application for an address's scheme and launches it through GIO. Both
 * methods start with the same lookup, so a malformed address and a scheme without a handler end
 * alike, and a failed launch comes back as an outcome with text.
 */
#include "platform/linux/GioUrlOpener.hpp"

#include <gio/gio.h>

#include <string>

namespace tarvo::platform::linux_impl {
namespace {

// The application registered for the address's scheme, or null (also for no valid address).
GAppInfo* handlerOf(const std::string& url) {
    if (!g_uri_is_valid(url.c_str(), G_URI_FLAGS_NONE, nullptr)) return nullptr;
    char* scheme = g_uri_parse_scheme(url.c_str());
    if (!scheme) return nullptr;
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(scheme);
    g_free(scheme);
    return app;
}

}  // namespace

bool GioUrlOpener::canOpen(std::string_view url) {
    GAppInfo* app = handlerOf(std::string(url));
    if (!app) return false;
    g_object_unref(app);
    return true;
}

OpenOutcome GioUrlOpener::open(std::string_view url) {
    const std::string text(url);
    GAppInfo* app = handlerOf(text);
    if (!app) return {false, "no application opens this address"};
    // The lookup only proves that a handler exists. The launch finds it again from the address, so
    // this reference goes back at once.
    g_object_unref(app);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) {
        OpenOutcome outcome{false, error ? error->message : "the launch failed"};
        if (error) g_error_free(error);
        return outcome;
    }
    return {true, {}};
}

}  // namespace tarvo::platform::linux_impl

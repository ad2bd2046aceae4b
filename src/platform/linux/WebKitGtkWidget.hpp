#pragma once

#include <gtk/gtk.h>

#include "platform/WebView.hpp"

namespace tarvo::platform::linux_impl {

// The GTK widget that shows `view`, for the window host to place; nullptr when `view` is not
// a WebKitGTK web view. The web view keeps its reference: a container adds its own.
GtkWidget* gtkWidgetOf(WebView& view);

}  // namespace tarvo::platform::linux_impl

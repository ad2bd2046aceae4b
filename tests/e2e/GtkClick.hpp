#pragma once

#include <gtk/gtk.h>

#include "GtkPicture.hpp"
#include "platform/ui/Geometry.hpp"

// A click as GTK delivers one, for tests that click as a person would.
namespace tarvo::e2e {

// A click at `point` of `widget`: to the click gesture of the widget GTK's hit-testing picks
// there; false when that widget has none (a page).
inline bool gtkClick(GtkWidget* widget, platform::ui::Point point) {
    GtkWidget* picked = gtkPick(widget, point).widget;
    if (!picked) return false;
    GListModel* controllers = gtk_widget_observe_controllers(picked);
    GtkGesture* click = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !click; ++i) {
        auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_GESTURE_CLICK(controller)) click = GTK_GESTURE(controller);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    if (!click) return false;
    // GTK holds the widget an event goes to while it delivers the event.
    g_object_ref(picked);
    g_signal_emit_by_name(click, "released", 1, point.x, point.y);
    g_object_unref(picked);
    return true;
}

}  // namespace tarvo::e2e

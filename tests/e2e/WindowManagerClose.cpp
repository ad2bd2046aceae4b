// Xlib's names (Window, None, Status, ...) stay in this file.
#include "WindowManagerClose.hpp"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

namespace tarvo::e2e {

bool closeAsWindowManager(GtkWindow* window) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return false;
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    const ::Window xid = gdk_x11_surface_get_xid(surface);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server hands the event to the client that made the window.
    const bool sent = XSendEvent(display, xid, False, NoEventMask, &event) != 0;
    XFlush(display);
    return sent;
}

}  // namespace tarvo::e2e

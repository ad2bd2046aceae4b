#pragma once

typedef struct _GtkWindow GtkWindow;

namespace tarvo::e2e {

// Asks `window` to close as a window manager does when a person clicks its title bar's close:
// the X server delivers WM_DELETE_WINDOW to the window's client. False when the display is not
// an X display (nothing was sent).
bool closeAsWindowManager(GtkWindow* window);

}  // namespace tarvo::e2e

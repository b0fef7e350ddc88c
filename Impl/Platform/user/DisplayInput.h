// Inside the window system: what the person does on a shown top-level window (the mouse, the keys,
// files dropped from another program) becomes that window's messages. Display's thread only.
#pragma once

#include <gtk/gtk.h>

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

// The window whose native window a GTK signal came from (its user data).
inline HWND FromWidget(gpointer data) { return static_cast<HWND>(data); }

// The mouse and the files dropped on `area` and the keys of `native`, the GtkWindow and the
// drawing area that show `window`, go to `window` and its children from now on.
void ConnectDisplayInput(GtkWidget* native, GtkWidget* area, HWND window);

// The child window whose foreign widget holds GTK's focus in `native`, or null: it types its own
// text.
HWND ForeignFocus(GtkWidget* native);

}  // namespace user
}  // namespace Platform

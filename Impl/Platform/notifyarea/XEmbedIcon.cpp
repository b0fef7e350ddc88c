// An icon docked in the X notification area (the window that owns the tray selection) through
// GTK's status icon, which speaks the docking protocol.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>

#include "Platform/notifyarea/ShownIcon.h"
#include "Platform/user/Messages.h"
#include "Platform/user/User.h"

namespace Platform {
namespace notifyarea {

namespace {

// GTK keeps its status icon deprecated in favour of nothing it ships; the X area still speaks it.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

class XEmbedIcon : public ShownIcon {
 public:
  XEmbedIcon(const IconOwner& owner, HICON icon, const std::wstring& tip) : owner_(owner) {
    status_ = gtk_status_icon_new();
    Update(icon, tip);
    g_signal_connect(status_, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(status_, "popup-menu", G_CALLBACK(OnMenu), this);
  }

  ~XEmbedIcon() override {
    g_signal_handlers_disconnect_by_data(status_, this);
    gtk_status_icon_set_visible(status_, FALSE);
    g_object_unref(status_);
  }

  void Update(HICON icon, const std::wstring& tip) override {
    if (auto* picture = static_cast<GdkPixbuf*>(IconPixbuf(icon))) {
      gtk_status_icon_set_from_pixbuf(status_, picture);
      g_object_unref(picture);
    }
    gtk_status_icon_set_tooltip_text(status_, TipText(tip).c_str());
  }

 private:
  void Report(UINT mouseMessage) const {
    PostMessageW(owner_.window, owner_.callbackMessage, owner_.id, mouseMessage);
  }

  static gboolean OnPress(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    if (event->type == GDK_2BUTTON_PRESS && event->button == 1) static_cast<XEmbedIcon*>(self)->Report(WM_LBUTTONDBLCLK);
    return FALSE;
  }

  // The menu request comes with the right button; the window shows its menu at the pointer.
  static void OnMenu(GtkStatusIcon*, guint, guint, gpointer self) { static_cast<XEmbedIcon*>(self)->Report(WM_RBUTTONUP); }

  IconOwner owner_;
  GtkStatusIcon* status_ = nullptr;
};

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

bool HasXEmbedTray() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  ::Display* x = GDK_DISPLAY_XDISPLAY(display);
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
  return XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False)) != 0;
}

std::unique_ptr<ShownIcon> ShowXEmbed(const IconOwner& owner, HICON icon, const std::wstring& tip) {
  return std::make_unique<XEmbedIcon>(owner, icon, tip);
}

}  // namespace notifyarea
}  // namespace Platform

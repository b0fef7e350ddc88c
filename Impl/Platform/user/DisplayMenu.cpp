// A pop-up menu on the display: a GTK menu built from the menu's items, shown at a screen point
// over the owner's native window, run in a loop of its own until it closes.
#include <gtk/gtk.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/Display.h"
#include "Platform/user/Menus.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace Platform {
namespace user {

namespace {

struct Tracking {
  UINT chosen = 0;
  GMainLoop* loop = nullptr;
};

struct Chooser {
  DisplayMenuChosen chosen;
  void* data;
};

const char kCommandKey[] = "tessel-command";

std::string Label(const std::wstring& text) {
  std::wstring label;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\t') break;
    if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] == L'&') {
      label += L'&';
      ++i;
    } else if (text[i] == L'&') {
      label += L'_';
    } else if (text[i] == L'_') {
      label += L"__";
    } else {
      label += text[i];
    }
  }
  return WideToUtf8(label);
}

void OnActivate(GtkMenuItem* item, gpointer data) {
  const auto* chooser = static_cast<const Chooser*>(data);
  chooser->chosen(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey)), chooser->data);
}

GtkWidget* Build(const std::vector<MenuCopy>& items, const Chooser* chooser) {
  GtkWidget* shell = gtk_menu_new();
  for (const MenuCopy& copy : items) {
    const MenuItem& entry = copy.item;
    GtkWidget* item = nullptr;
    if (entry.state & MF_SEPARATOR) {
      item = gtk_separator_menu_item_new();
    } else if (entry.state & MF_CHECKED) {
      item = gtk_check_menu_item_new_with_mnemonic(Label(entry.text).c_str());
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
    } else {
      item = gtk_menu_item_new_with_mnemonic(Label(entry.text).c_str());
    }
    if (entry.state & (MF_GRAYED | MF_DISABLED)) gtk_widget_set_sensitive(item, FALSE);
    if (entry.state & MF_POPUP) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), Build(copy.children, chooser));
    } else if (!(entry.state & MF_SEPARATOR)) {
      g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(entry.id));
      g_signal_connect(item, "activate", G_CALLBACK(OnActivate), const_cast<Chooser*>(chooser));
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
  }
  gtk_widget_show_all(shell);
  return shell;
}

void Choose(UINT command, void* tracking) { static_cast<Tracking*>(tracking)->chosen = command; }

void OnDeactivate(GtkMenuShell*, gpointer data) { g_main_loop_quit(static_cast<Tracking*>(data)->loop); }

void FreeChooser(gpointer chooser) { delete static_cast<Chooser*>(chooser); }

}  // namespace

void* NewDisplayMenu(const std::vector<MenuCopy>& items, DisplayMenuChosen chosen, void* data) {
  // The chooser lives as long as the menu.
  auto* chooser = new Chooser{chosen, data};
  GtkWidget* shell = Build(items, chooser);
  g_object_set_data_full(G_OBJECT(shell), "tessel-chooser", chooser, FreeChooser);
  return shell;
}

UINT TrackDisplayMenu(HMENU menu, int x, int y, HWND owner) {
  auto* native = static_cast<GtkWidget*>(NativeWindowOf(owner));
  Tracking tracking;
  tracking.loop = g_main_loop_new(nullptr, FALSE);
  GtkWidget* shell = static_cast<GtkWidget*>(NewDisplayMenu(CopyMenu(menu), &Choose, &tracking));
  g_signal_connect(shell, "deactivate", G_CALLBACK(OnDeactivate), &tracking);
  // The point is on the screen; the menu opens there, over the owner's native window, or over
  // the whole screen for an owner that shows on none (the tray's window).
  POINT at{x, y};
  GdkWindow* over = gdk_screen_get_root_window(gdk_screen_get_default());
  if (native) {
    gtk_menu_attach_to_widget(GTK_MENU(shell), native, nullptr);
    ScreenToClient(GetAncestor(owner, GA_ROOT), &at);
    over = gtk_widget_get_window(native);
  }
  GdkRectangle where{static_cast<int>(at.x), static_cast<int>(at.y), 1, 1};
  gtk_menu_popup_at_rect(GTK_MENU(shell), over, &where, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  // A chosen item deactivates the menu and then activates itself, both before the loop ends.
  if (gtk_widget_get_visible(shell)) g_main_loop_run(tracking.loop);
  g_main_loop_unref(tracking.loop);
  gtk_widget_destroy(shell);
  return tracking.chosen;
}

}  // namespace user
}  // namespace Platform

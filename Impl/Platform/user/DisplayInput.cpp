#include "Platform/user/DisplayInput.h"

#include <gdk/gdkkeysyms.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/Display.h"
#include "Platform/user/DropFiles.h"
#include "Platform/user/Messages.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace user {
namespace {

// The deepest visible, enabled child of `window` at a point of its client area, and the point
// in that child's client coordinates.
HWND ChildAt(HWND window, POINT& point) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (;;) {
    Window* best = nullptr;
    for (auto& entry : WindowsLocked()) {
      Window& w = *entry.second;
      if (w.parent != window || !w.visible || !w.enabled || w.destroying) continue;
      if (point.x < w.rect.left || point.x >= w.rect.right || point.y < w.rect.top || point.y >= w.rect.bottom) continue;
      if (!best || w.zOrder >= best->zOrder) best = &w;
    }
    if (!best) return window;
    point.x -= best->rect.left;
    point.y -= best->rect.top;
    window = best->handle;
  }
}

// A point of `root`'s client area in the client coordinates of its descendant `window`.
POINT IntoWindow(HWND root, HWND window, POINT point) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (Window* w = FindLocked(window); w && w->handle != root; w = FindLocked(w->parent)) {
    point.x -= w->rect.left;
    point.y -= w->rect.top;
  }
  return point;
}

bool IsInside(HWND root, HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (Window* w = FindLocked(window); w; w = FindLocked(w->parent)) {
    if (w->handle == root) return true;
  }
  return false;
}

// Files dragged from another program: their local paths go to the window under the point.
void OnDropData(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint, guint, gpointer root) {
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return;
  std::vector<std::wstring> paths;
  for (gchar** uri = uris; *uri; ++uri) {
    gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path) paths.push_back(Platform::Utf8ToWide(path));
    g_free(path);
  }
  g_strfreev(uris);
  POINT point{x, y};
  const HWND target = ChildAt(FromWidget(root), point);
  if (!paths.empty()) Platform::DropFiles(target, paths, point);
}

WPARAM MouseKeys(guint state) {
  WPARAM keys = 0;
  if (state & GDK_BUTTON1_MASK) keys |= MK_LBUTTON;
  if (state & GDK_BUTTON3_MASK) keys |= MK_RBUTTON;
  if (state & GDK_SHIFT_MASK) keys |= MK_SHIFT;
  if (state & GDK_CONTROL_MASK) keys |= MK_CONTROL;
  return keys;
}

// Posts a mouse message to the window under the pointer, or to the one that captured the mouse,
// in another top-level window too (an open pop-up's), at the point in its client coordinates.
void PostMouse(HWND root, UINT message, WPARAM keys, double x, double y) {
  POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
  HWND target = CurrentQueue()->capture;
  if (target && IsInside(root, target)) {
    point = IntoWindow(root, target, point);
  } else if (target) {
    ClientToScreen(root, &point);
    ScreenToClient(target, &point);
  } else {
    target = ChildAt(root, point);
    // The window under the pointer chooses the cursor first, as on every move and press.
    RECT rect{};
    GetWindowRect(root, &rect);
    const LPARAM screen = MAKELPARAM(rect.left + static_cast<LONG>(x), rect.top + static_cast<LONG>(y));
    const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, screen);
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
  }
  PostMessageW(target, message, keys, MAKELPARAM(point.x, point.y));
}

// A press of the main button that the window under it places outside its client area (its
// WM_NCHITTEST answers a caption or border code) becomes WM_NCLBUTTONDOWN, whose default
// processing lets the desktop move or size the native window.
bool NonClientPress(HWND root, double x, double y) {
  if (CurrentQueue()->capture) return false;
  POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
  HWND target = ChildAt(root, point);
  RECT rect{};
  GetWindowRect(root, &rect);
  const LPARAM screen = MAKELPARAM(rect.left + static_cast<LONG>(x), rect.top + static_cast<LONG>(y));
  const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, screen);
  if (hit < HTCAPTION) return false;
  PostMessageW(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), screen);
  return true;
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS && NonClientPress(FromWidget(data), event->x, event->y))
    return TRUE;
  const bool down = event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS;
  UINT message = 0;
  if (event->button == 1) {
    message = event->type == GDK_2BUTTON_PRESS ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  } else if (event->button == 3 && event->type != GDK_2BUTTON_PRESS) {
    message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  }
  if (event->type == GDK_3BUTTON_PRESS || !message) return TRUE;
  // The state is the one before the event: the button itself counts while it is down.
  guint state = event->state;
  const guint mask = event->button == 1 ? GDK_BUTTON1_MASK : GDK_BUTTON3_MASK;
  state = down ? (state | mask) : (state & ~mask);
  PostMouse(FromWidget(data), message, MouseKeys(state), event->x, event->y);
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  PostMouse(FromWidget(data), WM_MOUSEMOVE, MouseKeys(event->state), event->x, event->y);
  return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  const int delta = event->direction == GDK_SCROLL_UP ? 120 : event->direction == GDK_SCROLL_DOWN ? -120 : 0;
  if (!delta) return TRUE;
  RECT rect{};
  GetWindowRect(FromWidget(data), &rect);
  const LPARAM screen = MAKELPARAM(rect.left + static_cast<LONG>(event->x), rect.top + static_cast<LONG>(event->y));
  HWND focus = CurrentQueue()->focus;
  HWND target = focus && IsInside(FromWidget(data), focus) ? focus : FromWidget(data);
  PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(event->state), delta), screen);
  return TRUE;
}

UINT VirtualKey(guint keyval) {
  const guint upper = gdk_keyval_to_upper(keyval);
  if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) return upper;
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + (keyval - GDK_KEY_F1);
  static const std::map<guint, UINT> keys = {
      {GDK_KEY_BackSpace, VK_BACK},  {GDK_KEY_Tab, VK_TAB},         {GDK_KEY_ISO_Left_Tab, VK_TAB},
      {GDK_KEY_Return, VK_RETURN},   {GDK_KEY_KP_Enter, VK_RETURN}, {GDK_KEY_Escape, VK_ESCAPE},
      {GDK_KEY_space, VK_SPACE},     {GDK_KEY_Page_Up, VK_PRIOR},   {GDK_KEY_Page_Down, VK_NEXT},
      {GDK_KEY_End, VK_END},         {GDK_KEY_Home, VK_HOME},       {GDK_KEY_Left, VK_LEFT},
      {GDK_KEY_Up, VK_UP},           {GDK_KEY_Right, VK_RIGHT},     {GDK_KEY_Down, VK_DOWN},
      {GDK_KEY_Insert, VK_INSERT},   {GDK_KEY_Delete, VK_DELETE},   {GDK_KEY_Shift_L, VK_SHIFT},
      {GDK_KEY_Shift_R, VK_SHIFT},   {GDK_KEY_Control_L, VK_CONTROL}, {GDK_KEY_Control_R, VK_CONTROL},
      {GDK_KEY_Alt_L, VK_MENU},      {GDK_KEY_Alt_R, VK_MENU},
  };
  auto it = keys.find(keyval);
  return it == keys.end() ? 0 : it->second;
}

// Keys go to the focused window when it is inside this top-level window, else to the window.
gboolean OnKey(GtkWidget* native, GdkEventKey* event, gpointer data) {
  HWND root = FromWidget(data);
  HWND focus = CurrentQueue()->focus;
  HWND target = focus && IsInside(root, focus) ? focus : root;
  // A foreign widget types its own text; its window still sees the key as a message.
  if (HWND foreign = ForeignFocus(native)) {
    if (const UINT key = VirtualKey(event->keyval)) {
      PostMessageW(foreign, event->type == GDK_KEY_PRESS ? WM_KEYDOWN : WM_KEYUP, key, 1);
    }
    return FALSE;
  }
  const bool down = event->type == GDK_KEY_PRESS;
  const bool alt = (event->state & GDK_MOD1_MASK) != 0;
  const LPARAM flags = 1 | (static_cast<LPARAM>(event->hardware_keycode & 0xFF) << 16) | kDisplayKeyFlag |
                       (down ? 0 : (LPARAM(3) << 30));
  if (const UINT key = VirtualKey(event->keyval)) {
    const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    PostMessageW(target, message, key, flags);
  }
  if (!down) return TRUE;
  gunichar ch = gdk_keyval_to_unicode(event->keyval);
  if (ch && (event->state & GDK_CONTROL_MASK) && ch < 0x80 && g_ascii_isalpha(static_cast<gchar>(ch))) ch &= 0x1F;
  if (ch) PostMessageW(target, alt ? WM_SYSCHAR : WM_CHAR, ch, flags & ~kDisplayKeyFlag);
  return TRUE;
}

}  // namespace

void ConnectDisplayInput(GtkWidget* native, GtkWidget* area, HWND window) {
  g_signal_connect(area, "button-press-event", G_CALLBACK(OnButton), window);
  g_signal_connect(area, "button-release-event", G_CALLBACK(OnButton), window);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), window);
  g_signal_connect(area, "scroll-event", G_CALLBACK(OnScroll), window);
  g_signal_connect(native, "key-press-event", G_CALLBACK(OnKey), window);
  g_signal_connect(native, "key-release-event", G_CALLBACK(OnKey), window);
  static GtkTargetEntry uriList{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_dest_set(area, GTK_DEST_DEFAULT_ALL, &uriList, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-received", G_CALLBACK(OnDropData), window);
}

}  // namespace user
}  // namespace Platform

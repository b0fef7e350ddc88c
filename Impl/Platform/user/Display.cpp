#include "Platform/user/Display.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/gdi/Regions.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Animation.h"
#include "Platform/user/DisplayQuery.h"
#include "Platform/user/DisplayWait.h"
#include "Platform/user/DropFiles.h"
#include "Platform/user/ForeignWindows.h"
#include "Platform/user/IconData.h"
#include "Platform/user/Layered.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Paint.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/WindowIcon.h"
#include "Platform/user/WindowShape.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace user {
namespace {

const guint kOffScreenBoundMs = 2000;


// 0 while no thread tried, then the display's thread, or kNoDisplay once a try failed.
const DWORD kNoDisplay = 0xFFFFFFFFu;
std::atomic<DWORD> g_displayThread{0};
std::mutex g_startLock;

struct Native {
  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;
  GtkWidget* layer = nullptr;  // over the area: the widgets that child windows host
  RECT placed{};
  bool shown = false;
  bool minimized = false;
  bool maximized = false;
  BYTE opacity = 255;
  std::vector<RECT> region;  // the window's own, as last applied; empty: none
  std::vector<RECT> shape;   // what shows; empty: the whole window
  GdkPixbuf* last = nullptr;  // a leaving window's last picture
  HICON icon = nullptr;        // as last applied
  bool urgent = false;
  bool onScreen = false;  // the X server maps it: its last map or unmap event came back
};

// Touched on the display's thread only.
std::map<HWND, Native>& Natives() {
  static auto* natives = new std::map<HWND, Native>;
  return *natives;
}

// Child windows that show a foreign widget (a web view), each holding a reference of its own.
std::map<HWND, GtkWidget*>& Foreign() {
  static auto* foreign = new std::map<HWND, GtkWidget*>;
  return *foreign;
}

bool OnDisplayThread() { return g_displayThread.load() == GetCurrentThreadId(); }

// The calling thread becomes the display's when a display opens; false without one.
bool StartDisplay() {
  std::lock_guard<std::mutex> guard(g_startLock);
  const DWORD current = g_displayThread.load();
  if (current) return current == GetCurrentThreadId();
  if (!gtk_init_check(nullptr, nullptr)) {
    g_displayThread = kNoDisplay;
    return false;
  }
  g_displayThread = GetCurrentThreadId();
  SetThreadQueueWait(MakeDisplayQueueWait());
  return true;
}

void OnDisplay(HWND window, void (*apply)(HWND)) {
  CallOnDisplay([window, apply] { apply(window); });
}

struct Record {
  bool exists = false;
  DWORD threadId = 0;
  bool topLevel = false;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool topMost = false;
  bool popup = false;  // never activated: shown over its owner as a menu is
  HWND owner = nullptr;
  RECT rect{};
  std::wstring title;
  HWND root = nullptr;
  HICON icon = nullptr;
  bool urgent = false;
};

Record Read(HWND window) {
  Record r;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || w->remote || w->destroying) return r;
  r.exists = true;
  r.threadId = w->threadId;
  r.topLevel = !w->parent;
  r.visible = w->visible;
  r.minimized = w->minimized;
  r.maximized = w->maximized;
  r.topMost = (w->exStyle & WS_EX_TOPMOST) != 0;
  r.popup = (w->exStyle & WS_EX_NOACTIVATE) != 0;
  r.owner = w->owner;
  r.rect = w->rect;
  r.title = w->title;
  r.icon = w->icon;
  r.urgent = w->urgent;
  Window* top = w;
  while (top->parent) {
    Window* up = FindLocked(top->parent);
    if (!up) break;
    top = up;
  }
  r.root = top->handle;
  return r;
}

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

HWND FromWidget(gpointer data) { return static_cast<HWND>(data); }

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
// The child window whose foreign widget holds GTK's focus in `native`, or null.
HWND ForeignFocus(GtkWidget* native) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(native));
  for (const auto& entry : Foreign()) {
    if (focus && (focus == entry.second || gtk_widget_is_ancestor(focus, entry.second))) return entry.first;
  }
  return nullptr;
}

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

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto it = Natives().find(FromWidget(data));
  if (it != Natives().end() && it->second.last) {
    gdk_cairo_set_source_pixbuf(cr, it->second.last, 0, 0);
    cairo_paint(cr);
    return TRUE;
  }
  PaintWindow(FromWidget(data), cr);
  return TRUE;
}

// What the window shows as it goes, for its native window to go on showing while it leaves: the
// window can no longer paint, and its page may be gone already.
GdkPixbuf* LastLook(const Native& n) {
  GdkWindow* surface = gtk_widget_get_window(n.area);
  if (!surface) return nullptr;
  return gdk_pixbuf_get_from_window(surface, 0, 0, gdk_window_get_width(surface), gdk_window_get_height(surface));
}

// Where a child window lies in its top-level window's client area, and whether it and every
// window above it are visible.
bool PlaceInRoot(HWND window, RECT& rect) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w) return false;
  rect = w->rect;
  bool visible = w->visible;
  for (Window* up = FindLocked(w->parent); up && up->parent; up = FindLocked(up->parent)) {
    rect.left += up->rect.left;
    rect.right += up->rect.left;
    rect.top += up->rect.top;
    rect.bottom += up->rect.top;
    visible = visible && up->visible;
  }
  return visible;
}

void PlaceForeign(HWND window, GtkWidget* widget) {
  const Record r = Read(window);
  auto root = r.exists ? Natives().find(r.root) : Natives().end();
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (root == Natives().end()) {
    if (parent) gtk_container_remove(GTK_CONTAINER(parent), widget);
    return;
  }
  GtkWidget* layer = root->second.layer;
  if (parent && parent != layer) gtk_container_remove(GTK_CONTAINER(parent), widget);
  RECT rect{};
  const bool visible = PlaceInRoot(window, rect);
  if (gtk_widget_get_parent(widget) != layer) {
    gtk_fixed_put(GTK_FIXED(layer), widget, rect.left, rect.top);
  } else {
    gtk_fixed_move(GTK_FIXED(layer), widget, rect.left, rect.top);
  }
  gtk_widget_set_size_request(widget, std::max<LONG>(1, rect.right - rect.left), std::max<LONG>(1, rect.bottom - rect.top));
  gtk_widget_set_visible(widget, visible);
}

// The foreign widgets of a top-level window's children follow it.
void PlaceForeignOf(HWND root) {
  for (const auto& entry : Foreign()) {
    if (Read(entry.first).root == root) PlaceForeign(entry.first, entry.second);
  }
}

void DropForeign(HWND window) {
  auto it = Foreign().find(window);
  if (it == Foreign().end()) return;
  GtkWidget* widget = it->second;
  Foreign().erase(it);
  if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
  g_object_unref(widget);
}

// The window is no longer the one the keyboard goes to (another program's or another of ours).
gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
  PostMessageW(FromWidget(data), WM_ACTIVATE, WA_INACTIVE, 0);
  return FALSE;
}

gboolean OnMapChange(GtkWidget* widget, GdkEvent* event, gpointer data) {
  auto it = Natives().find(FromWidget(data));
  if (it != Natives().end() && it->second.window == widget) it->second.onScreen = event->type == GDK_MAP;
  return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  PostMessageW(FromWidget(data), WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

// A window manager moved or sized the window: its record follows.
gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
  HWND window = FromWidget(data);
  auto it = Natives().find(window);
  if (it == Natives().end() || it->second.window != widget) return FALSE;
  const RECT now{event->x, event->y, event->x + event->width, event->y + event->height};
  RECT& placed = it->second.placed;
  if (now.left == placed.left && now.top == placed.top && now.right == placed.right && now.bottom == placed.bottom) {
    return FALSE;
  }
  placed = now;
  SetWindowPos(window, nullptr, now.left, now.top, now.right - now.left, now.bottom - now.top, SWP_NOZORDER | SWP_NOACTIVATE);
  return FALSE;
}

// A pop-up is a window the window manager leaves alone: no frame, no focus, in no task bar.
Native Create(HWND window, bool popup) {
  Native n;
  n.window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(n.window), FALSE);
  if (popup) gtk_window_set_type_hint(GTK_WINDOW(n.window), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
  n.area = gtk_drawing_area_new();
  gtk_widget_add_events(n.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  gtk_widget_set_can_focus(n.area, TRUE);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), n.area);
  n.layer = gtk_fixed_new();
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), n.layer);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), n.layer, TRUE);
  gtk_container_add(GTK_CONTAINER(n.window), overlay);
  g_signal_connect(n.area, "draw", G_CALLBACK(OnDraw), window);
  g_signal_connect(n.area, "button-press-event", G_CALLBACK(OnButton), window);
  g_signal_connect(n.area, "button-release-event", G_CALLBACK(OnButton), window);
  g_signal_connect(n.area, "motion-notify-event", G_CALLBACK(OnMotion), window);
  g_signal_connect(n.area, "scroll-event", G_CALLBACK(OnScroll), window);
  g_signal_connect(n.window, "key-press-event", G_CALLBACK(OnKey), window);
  g_signal_connect(n.window, "key-release-event", G_CALLBACK(OnKey), window);
  g_signal_connect(n.window, "delete-event", G_CALLBACK(OnDelete), window);
  if (!popup) g_signal_connect(n.window, "focus-out-event", G_CALLBACK(OnFocusOut), window);
  g_signal_connect(n.window, "configure-event", G_CALLBACK(OnConfigure), window);
  g_signal_connect(n.window, "map-event", G_CALLBACK(OnMapChange), window);
  g_signal_connect(n.window, "unmap-event", G_CALLBACK(OnMapChange), window);
  static GtkTargetEntry uriList{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_dest_set(n.area, GTK_DEST_DEFAULT_ALL, &uriList, 1, GDK_ACTION_COPY);
  g_signal_connect(n.area, "drag-data-received", G_CALLBACK(OnDropData), window);
  WatchDisplayQuery(n.window, window);
  return n;
}

// The window's own region; empty when it has none.
std::vector<RECT> RegionOf(HWND window) {
  std::vector<RECT> rects;
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(window, copy) != RGN_ERROR) {
    std::vector<char> data(GetRegionData(copy, 0, nullptr));
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(copy, static_cast<DWORD>(data.size()), header)) {
      const auto* first = reinterpret_cast<const RECT*>(header->Buffer);
      rects.assign(first, first + header->rdh.nCount);
    }
  }
  DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
  return rects;
}

// What of `region` (the whole `client` when empty) an animation shows now; empty when all of it.
std::vector<RECT> ShownPart(HWND window, const std::vector<RECT>& region, const RECT& client) {
  const AnimationFrame frame = CurrentFrame(window);
  if (!frame.clipped) return region;
  std::vector<RECT> shown;
  for (const RECT& r : region.empty() ? std::vector<RECT>{client} : region) {
    const RECT cut{std::max(r.left, frame.clip.left), std::max(r.top, frame.clip.top),
                   std::min(r.right, frame.clip.right), std::min(r.bottom, frame.clip.bottom)};
    if (cut.left < cut.right && cut.top < cut.bottom) shown.push_back(cut);
  }
  // Nothing left must still hide everything, which an empty shape would not.
  if (shown.empty()) shown.push_back(RECT{0, 0, 0, 0});
  return shown;
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& x, const RECT& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}

// The native window shows and takes input only where the window's shape is, with its opacity.
// A window that is gone but still leaving keeps the region and size it last had.
void ApplyLook(HWND window, Native& n, bool live) {
  const BYTE opacity = ShownOpacity(window);
  if (opacity != n.opacity) gtk_widget_set_opacity(n.window, opacity / 255.0);
  n.opacity = opacity;
  if (live) n.region = RegionOf(window);
  const RECT client{0, 0, n.placed.right - n.placed.left, n.placed.bottom - n.placed.top};
  std::vector<RECT> shape = ShownPart(window, n.region, client);
  if (SameRects(shape, n.shape)) return;
  n.shape = std::move(shape);
  cairo_region_t* region = nullptr;
  if (!n.shape.empty()) {
    region = cairo_region_create();
    for (const RECT& r : n.shape) {
      const cairo_rectangle_int_t box{r.left, r.top, r.right - r.left, r.bottom - r.top};
      cairo_region_union_rectangle(region, &box);
    }
  }
  gtk_widget_shape_combine_region(n.window, region);
  gtk_widget_input_shape_combine_region(n.window, region);
  if (region) cairo_region_destroy(region);
}

void ApplyCursor(Native& n, GdkCursor* cursor) {
  if (GdkWindow* surface = gtk_widget_get_window(n.area)) gdk_window_set_cursor(surface, cursor);
}

GdkSeat* DefaultSeat() {
  GdkDisplay* display = gdk_display_get_default();
  return display ? gdk_display_get_default_seat(display) : nullptr;
}

// The surface that holds the pointer while a window has captured the mouse; display's thread only.
GdkWindow* g_grab = nullptr;

// Events outside our windows come to the grab's surface, in its coordinates, and the pointer
// shows the current cursor wherever it goes (the X server would show the one beneath it).
void Grab(GdkCursor* cursor) {
  GdkSeat* seat = DefaultSeat();
  if (!g_grab || !seat) return;
  gdk_seat_grab(seat, g_grab, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, cursor, nullptr, nullptr, nullptr);
  // At once, not at the loop's next flush: the pointer may move before.
  gdk_display_flush(gdk_display_get_default());
}

void ApplyCurrentCursor(HWND) {
  auto* cursor = static_cast<GdkCursor*>(CurrentDisplayCursor());
  for (auto& entry : Natives()) ApplyCursor(entry.second, cursor);
  Grab(cursor);
  if (cursor) g_object_unref(cursor);
}

void Destroy(HWND window) {
  auto it = Natives().find(window);
  if (it != Natives().end() && IsLeaving(window)) {
    if (!it->second.last) it->second.last = LastLook(it->second);
    ApplyLook(window, it->second, false);
    return;
  }
  DropForeign(window);
  if (it == Natives().end()) return;
  GtkWidget* native = it->second.window;
  GdkPixbuf* last = it->second.last;
  // The X server ends a grab whose window goes.
  if (g_grab && g_grab == gtk_widget_get_window(it->second.area)) g_grab = nullptr;
  Natives().erase(it);
  for (const auto& entry : Foreign()) {
    GtkWidget* parent = gtk_widget_get_parent(entry.second);
    if (parent && gtk_widget_get_toplevel(parent) == native) gtk_container_remove(GTK_CONTAINER(parent), entry.second);
  }
  if (last) g_object_unref(last);
  gtk_widget_destroy(native);
}

// The picture of the icon (PNG, SVG or any format GDK reads) as the window's icon; none for null.
void ApplyIcon(GtkWindow* native, HICON icon) {
  const std::string* bytes = icon ? IconBytes(icon) : nullptr;
  auto* picture = static_cast<GdkPixbuf*>(bytes ? DisplayPicture(*bytes) : nullptr);
  gtk_window_set_icon(native, picture);
  if (picture) g_object_unref(picture);
}

void Present(HWND window) {
  auto it = Natives().find(window);
  if (it != Natives().end() && it->second.shown) gtk_window_present(GTK_WINDOW(it->second.window));
}

void Apply(HWND window) {
  const Record r = Read(window);
  auto foreign = Foreign().find(window);
  if (r.exists && foreign != Foreign().end()) {
    PlaceForeign(window, foreign->second);
    return;
  }
  if (!r.exists || !r.topLevel || r.threadId != g_displayThread.load()) {
    if (r.exists && !r.topLevel) {
      PlaceForeignOf(r.root);
      FollowForeignParents(r.root);
      return;
    }
    Destroy(window);
    return;
  }
  auto it = Natives().find(window);
  if (it == Natives().end()) {
    if (!r.visible) return;
    it = Natives().emplace(window, Create(window, r.popup)).first;
    auto owner = r.owner ? Natives().find(r.owner) : Natives().end();
    if (r.popup && owner != Natives().end()) {
      gtk_window_set_transient_for(GTK_WINDOW(it->second.window), GTK_WINDOW(owner->second.window));
    }
  }
  Native& n = it->second;
  GtkWindow* native = GTK_WINDOW(n.window);
  gtk_window_set_title(native, WideToUtf8(r.title).c_str());
  gtk_window_set_keep_above(native, r.topMost);
  if (r.icon != n.icon) ApplyIcon(native, r.icon);
  n.icon = r.icon;
  if (r.urgent != n.urgent) gtk_window_set_urgency_hint(native, r.urgent);
  n.urgent = r.urgent;
  const RECT& p = n.placed;
  if (r.rect.left != p.left || r.rect.top != p.top || r.rect.right != p.right || r.rect.bottom != p.bottom) {
    n.placed = r.rect;
    gtk_window_move(native, r.rect.left, r.rect.top);
    gtk_window_resize(native, std::max<LONG>(1, r.rect.right - r.rect.left), std::max<LONG>(1, r.rect.bottom - r.rect.top));
  }
  ApplyLook(window, n, true);
  if (r.visible && !n.shown) {
    gtk_widget_show_all(n.window);
    auto* cursor = static_cast<GdkCursor*>(CurrentDisplayCursor());
    ApplyCursor(n, cursor);
    if (cursor) g_object_unref(cursor);
  }
  if (!r.visible && n.shown) gtk_widget_hide(n.window);
  n.shown = r.visible;
  if (r.minimized != n.minimized) r.minimized ? gtk_window_iconify(native) : gtk_window_deiconify(native);
  if (r.maximized != n.maximized) r.maximized ? gtk_window_maximize(native) : gtk_window_unmaximize(native);
  n.minimized = r.minimized;
  n.maximized = r.maximized;
  PlaceForeignOf(window);
}

void QueueDraw(HWND window) {
  const Record r = Read(window);
  auto it = r.exists ? Natives().find(r.root) : Natives().end();
  if (it != Natives().end()) gtk_widget_queue_draw(it->second.area);
}

}  // namespace

bool CallOnDisplay(std::function<void()> call) {
  const DWORD display = g_displayThread.load();
  if (!display || display == kNoDisplay) return false;
  if (display == GetCurrentThreadId()) {
    call();
    return true;
  }
  if (!QueueOf(display)) return false;
  // Always a source of the loop: g_main_context_invoke would run the call on the calling thread
  // whenever the display's thread is busy outside its loop.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(call)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
  return true;
}

void SyncDisplay(HWND window) {
  const DWORD display = g_displayThread.load();
  if (display == kNoDisplay) return;
  if (!display) {
    // Only a thread that shows a top-level window of its own may become the display's.
    const Record r = Read(window);
    if (!r.exists || !r.topLevel || !r.visible || r.threadId != GetCurrentThreadId() || !StartDisplay()) return;
  }
  OnDisplay(window, &Apply);
}

void* NativeWindowOf(HWND window) {
  if (!OnDisplayThread()) return nullptr;
  const Record r = Read(window);
  auto it = r.exists ? Natives().find(r.root) : Natives().end();
  return it == Natives().end() || !it->second.shown ? nullptr : it->second.window;
}

bool WaitUntilOffScreen(HWND window) {
  if (!OnDisplayThread()) return true;
  GdkDisplay* display = gdk_display_get_default();
  const auto onScreen = [window] {
    auto it = Natives().find(window);
    return it != Natives().end() && it->second.onScreen;
  };
  // Whatever was asked of the server before has been done, and its events are in.
  gdk_display_sync(display);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // The unmap comes back as an event; the bound only keeps a server that never answers from
  // holding the thread.
  bool late = false;
  const guint bound = g_timeout_add(kOffScreenBoundMs, [](gpointer late) -> gboolean {
    *static_cast<bool*>(late) = true;
    return G_SOURCE_REMOVE;
  }, &late);
  while (onScreen() && !late) g_main_context_iteration(nullptr, TRUE);
  if (!late) g_source_remove(bound);
  // What the window uncovered of our own windows is drawn again before anyone reads the screen.
  gdk_display_sync(display);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  return !onScreen();
}

void DropDisplay(HWND window) {
  const DWORD display = g_displayThread.load();
  if (display && display != kNoDisplay) OnDisplay(window, &Destroy);
}

bool BeginDisplayDrag(HWND window, int hit, POINT screen) {
  if (!OnDisplayThread()) return false;
  auto it = Natives().find(window);
  if (it == Natives().end() || !it->second.shown) return false;
  GtkWindow* native = GTK_WINDOW(it->second.window);
  if (hit == HTCAPTION) {
    gtk_window_begin_move_drag(native, 1, screen.x, screen.y, GDK_CURRENT_TIME);
    return true;
  }
  static const struct {
    int hit;
    GdkWindowEdge edge;
  } edges[] = {{HTLEFT, GDK_WINDOW_EDGE_WEST},         {HTRIGHT, GDK_WINDOW_EDGE_EAST},
               {HTTOP, GDK_WINDOW_EDGE_NORTH},         {HTTOPLEFT, GDK_WINDOW_EDGE_NORTH_WEST},
               {HTTOPRIGHT, GDK_WINDOW_EDGE_NORTH_EAST}, {HTBOTTOM, GDK_WINDOW_EDGE_SOUTH},
               {HTBOTTOMLEFT, GDK_WINDOW_EDGE_SOUTH_WEST}, {HTBOTTOMRIGHT, GDK_WINDOW_EDGE_SOUTH_EAST}};
  for (const auto& e : edges) {
    if (e.hit != hit) continue;
    gtk_window_begin_resize_drag(native, e.edge, 1, screen.x, screen.y, GDK_CURRENT_TIME);
    return true;
  }
  return false;
}

void PresentDisplay(HWND window) {
  const DWORD display = g_displayThread.load();
  if (display && display != kNoDisplay) OnDisplay(window, &Present);
}

void InvalidateDisplay(HWND window) {
  const DWORD display = g_displayThread.load();
  if (display && display != kNoDisplay) OnDisplay(window, &QueueDraw);
}

void HostForeignWidget(HWND child, void* widget) {
  if (!OnDisplayThread()) return;
  DropForeign(child);
  auto* gtkWidget = static_cast<GtkWidget*>(widget);
  g_object_ref_sink(gtkWidget);
  Foreign()[child] = gtkWidget;
  PlaceForeign(child, gtkWidget);
}

unsigned long HoldInDisplay(HWND window, unsigned long foreign) {
  if (!OnDisplayThread()) return 0;
  const Record r = Read(window);
  auto it = r.exists ? Natives().find(r.root) : Natives().end();
  GdkWindow* surface = it == Natives().end() || !it->second.shown ? nullptr : gtk_widget_get_window(it->second.window);
  if (!surface || !GDK_IS_X11_WINDOW(surface)) return 0;
  // The save-set is the connection's that made the holding window: GTK's.
  GdkDisplay* display = gdk_window_get_display(surface);
  gdk_x11_display_error_trap_push(display);
  XAddToSaveSet(GDK_DISPLAY_XDISPLAY(display), foreign);
  gdk_x11_display_error_trap_pop_ignored(display);
  return gdk_x11_window_get_xid(surface);
}

void ShowDisplayCursor() {
  const DWORD display = g_displayThread.load();
  if (display && display != kNoDisplay) OnDisplay(nullptr, &ApplyCurrentCursor);
}

void GrabDisplayPointer(HWND window) {
  if (!OnDisplayThread()) return;
  const Record r = Read(window);
  auto it = r.exists ? Natives().find(r.root) : Natives().end();
  if (it == Natives().end() || !it->second.shown) return;
  g_grab = gtk_widget_get_window(it->second.area);
  auto* cursor = static_cast<GdkCursor*>(CurrentDisplayCursor());
  Grab(cursor);
  if (cursor) g_object_unref(cursor);
}

void UngrabDisplayPointer() {
  if (!OnDisplayThread() || !g_grab) return;
  g_grab = nullptr;
  GdkSeat* seat = DefaultSeat();
  if (!seat) return;
  gdk_seat_ungrab(seat);
  // Ended when the release returns: a flush only sends the request, and the server may still
  // give a pointer move from another client to the grab before it reads it.
  gdk_display_sync(gdk_display_get_default());
}

}  // namespace user

bool OpenDisplay() {
  const DWORD display = user::g_displayThread.load();
  if (display == user::kNoDisplay) return false;
  return user::StartDisplay();
}

bool IsDisplayThread() { return HasDisplay() && user::OnDisplayThread(); }

bool GetDisplayArea(RECT* screen, RECT* work) {
  if (!user::g_displayThread.load()) {
    // Windows are placed before they are shown: a program given a screen opens it for that.
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (!user::StartDisplay()) return false;
  }
  if (!IsDisplayThread()) return false;
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return false;
  GdkRectangle whole{}, usable{};
  gdk_monitor_get_geometry(monitor, &whole);
  gdk_monitor_get_workarea(monitor, &usable);
  *screen = RECT{whole.x, whole.y, whole.x + whole.width, whole.y + whole.height};
  *work = RECT{usable.x, usable.y, usable.x + usable.width, usable.y + usable.height};
  return true;
}

bool GetDisplayPointer(POINT* point) {
  if (!IsDisplayThread()) return false;
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return false;
  gint x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  *point = POINT{x, y};
  return true;
}

bool WarpDisplayPointer(POINT point) {
  if (!IsDisplayThread()) return false;
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return false;
  gdk_device_warp(pointer, gdk_display_get_default_screen(display), point.x, point.y);
  return true;
}

bool HasDisplay() {
  const DWORD display = user::g_displayThread.load();
  return display && display != user::kNoDisplay;
}

}  // namespace Platform

#include "Platform/user/XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace user {
namespace {

std::mutex g_xLock;
Display* g_display = nullptr;
XErrorHandler g_previousHandler = nullptr;

// Other programs' windows come and go under us: a request on one that has gone fails on this
// connection and is told by its status, while errors of other connections (GTK's) go on to the
// handler they had.
int OnXError(Display* display, XErrorEvent* error) {
  if (display == g_display || !g_previousHandler) return 0;
  return g_previousHandler(display, error);
}

// The connection, opened on first use and kept for the process; null while DISPLAY names no
// screen that opens (a name that failed is not tried again).
Display* Connection() {
  static Display* display = nullptr;
  static std::string tried;
  const char* name = getenv("DISPLAY");
  if (display || !name || !*name || tried == name) return display;
  tried = name;
  display = XOpenDisplay(name);
  if (display) {
    g_display = display;
    g_previousHandler = XSetErrorHandler(OnXError);
  }
  return display;
}

int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// One channel of a pixel, scaled to 8 bits.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long top = mask >> Shift(mask);
  return static_cast<uint32_t>(((pixel & mask) >> Shift(mask)) * 255 / top);
}

void CopyPixels(XImage* image, cairo_surface_t* surface, int atX, int atY) {
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                      image->green_mask == 0xff00 && image->blue_mask == 0xff;
  for (int y = 0; y < image->height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + (atY + y) * stride) + atX;
    if (direct) {
      memcpy(row, image->data + y * image->bytes_per_line, image->width * 4);
      continue;
    }
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      row[x] = Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
               Channel(pixel, image->blue_mask);
    }
  }
}

bool Contains(const XWindowAttributes& a, const POINT& point) {
  const int width = a.width + 2 * a.border_width, height = a.height + 2 * a.border_width;
  return point.x >= a.x && point.x < a.x + width && point.y >= a.y && point.y < a.y + height;
}

bool HasWmState(Display* display, ::Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const bool has = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                      &after, &data) == Success &&
                   type != None;
  if (data) XFree(data);
  return has;
}

// The window below `window` (itself included) that holds WM_STATE, breadth first as a window
// manager's frame keeps its client near the top; 0 when none does.
::Window ClientBelow(Display* display, ::Window window, int depth) {
  if (HasWmState(display, window)) return window;
  if (depth == 0) return 0;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = count; i-- > 0 && !found;) found = ClientBelow(display, children[i], depth - 1);
  if (children) XFree(children);
  return found;
}

std::string StringProperty(Display* display, ::Window window, const char* name, const char* wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  const Atom property = XInternAtom(display, name, False);
  const Atom kind = wanted ? XInternAtom(display, wanted, False) : AnyPropertyType;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, kind, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 8)
    text.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

// WM_NAME in STRING is Latin-1; in other encodings it is taken as UTF-8, which most programs
// write.
std::wstring Latin1OrUtf8(Display* display, ::Window window) {
  XTextProperty property{};
  if (!XGetWMName(display, window, &property) || !property.value) return std::wstring();
  const std::string text(reinterpret_cast<char*>(property.value), property.nitems);
  const bool latin1 = property.encoding == XA_STRING;
  XFree(property.value);
  if (!latin1) return Platform::Utf8ToWide(text);
  return std::wstring(text.begin(), text.end());
}

}  // namespace

unsigned long XClientWindowAt(const POINT& point) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  if (!display) return 0;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  // The root's children come bottom first.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a)) continue;
    // Windows that bypass the window manager (menus, tips, our own overlay) are no program's window.
    if (a.map_state != IsViewable || a.c_class != InputOutput || a.override_redirect || !Contains(a, point)) continue;
    const ::Window client = ClientBelow(display, children[i], 3);
    found = client ? client : children[i];
  }
  if (children) XFree(children);
  return found;
}

bool XWindowAlive(unsigned long window) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  return display && window && XGetWindowAttributes(display, window, &a);
}

bool XWindowTitle(unsigned long window, std::wstring* title) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  if (!display || !window || !XGetWindowAttributes(display, window, &a)) return false;
  const std::string name = StringProperty(display, window, "_NET_WM_NAME", "UTF8_STRING");
  *title = name.empty() ? Latin1OrUtf8(display, window) : Platform::Utf8ToWide(name);
  return true;
}

bool XWindowRect(unsigned long window, RECT* rect) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  if (!display || !window || !XGetWindowAttributes(display, window, &a)) return false;
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return false;
  *rect = RECT{x, y, x + a.width, y + a.height};
  return true;
}

bool XWindowViewable(unsigned long window) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  return display && window && XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
}

bool XShowWindow(unsigned long window, bool show) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  if (!display || !window || !XGetWindowAttributes(display, window, &a)) return false;
  if (show) XMapWindow(display, window);
  else XUnmapWindow(display, window);
  XSync(display, False);
  return true;
}

bool XPlaceWindow(unsigned long window, const POINT* at, const SIZE* size) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  if (!display || !window || !XGetWindowAttributes(display, window, &a)) return false;
  const int x = at ? at->x : a.x, y = at ? at->y : a.y;
  // X has no empty windows.
  const int width = std::max<int>(size ? size->cx : a.width, 1), height = std::max<int>(size ? size->cy : a.height, 1);
  XMoveResizeWindow(display, window, x, y, width, height);
  XSync(display, False);
  return true;
}

bool XWindowPlace(unsigned long window, POINT* at) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  if (!display || !window || !XGetWindowAttributes(display, window, &a)) return false;
  *at = POINT{a.x, a.y};
  return true;
}

bool XReparent(unsigned long window, unsigned long parent, const POINT& at) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  XWindowAttributes a;
  if (!display || !window || !XGetWindowAttributes(display, window, &a)) return false;
  XReparentWindow(display, window, parent ? parent : DefaultRootWindow(display), at.x, at.y);
  XSync(display, False);
  return true;
}

namespace {

// The overlay's window, 0 while nothing is drawn.
::Window g_overlay = 0;

// One channel of 8 bits, scaled into the mask.
unsigned long Into(uint32_t value, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long top = mask >> Shift(mask);
  return (static_cast<unsigned long>(value) * top / 255) << Shift(mask);
}

// The pixels' picture over `box`, and the mask of where they are.
void PaintOverlay(Display* display, ::Window window, const RECT& box, const std::vector<XScreenPixel>& pixels) {
  const int screen = DefaultScreen(display);
  const unsigned width = box.right - box.left, height = box.bottom - box.top;
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  Pixmap picture = XCreatePixmap(display, window, width, height, depth);
  Pixmap mask = XCreatePixmap(display, window, width, height, 1);
  XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
  image->data = static_cast<char*>(calloc(image->bytes_per_line, height));
  GC maskGc = XCreateGC(display, mask, 0, nullptr);
  XSetForeground(display, maskGc, 0);
  XFillRectangle(display, mask, maskGc, 0, 0, width, height);
  XSetForeground(display, maskGc, 1);
  std::vector<XPoint> points;
  for (const XScreenPixel& p : pixels) {
    const int x = p.x - box.left, y = p.y - box.top;
    XPutPixel(image, x, y,
              Into(p.rgb >> 16 & 0xff, visual->red_mask) | Into(p.rgb >> 8 & 0xff, visual->green_mask) |
                  Into(p.rgb & 0xff, visual->blue_mask));
    points.push_back(XPoint{static_cast<short>(x), static_cast<short>(y)});
  }
  XDrawPoints(display, mask, maskGc, points.data(), static_cast<int>(points.size()), CoordModeOrigin);
  GC gc = XCreateGC(display, picture, 0, nullptr);
  XPutImage(display, picture, gc, image, 0, 0, 0, 0, width, height);
  XShapeCombineMask(display, window, ShapeBounding, 0, 0, mask, ShapeSet);
  XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  XSetWindowBackgroundPixmap(display, window, picture);
  XFreeGC(display, gc);
  XFreeGC(display, maskGc);
  XDestroyImage(image);
  XFreePixmap(display, mask);
  XFreePixmap(display, picture);
}

}  // namespace

void ShowXOverlay(const std::vector<XScreenPixel>& pixels) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  if (!display) return;
  if (g_overlay) XDestroyWindow(display, g_overlay);
  g_overlay = 0;
  int event = 0, error = 0;
  if (!pixels.empty() && XShapeQueryExtension(display, &event, &error)) {
    RECT box{pixels[0].x, pixels[0].y, pixels[0].x + 1, pixels[0].y + 1};
    for (const XScreenPixel& p : pixels) {
      box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                 std::max(box.bottom, p.y + 1)};
    }
    // Above everything and left alone by a window manager, which also keeps it out of picks.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    g_overlay = XCreateWindow(display, DefaultRootWindow(display), box.left, box.top, box.right - box.left,
                              box.bottom - box.top, 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect, &attributes);
    PaintOverlay(display, g_overlay, box, pixels);
    XMapRaised(display, g_overlay);
  }
  XSync(display, False);
}

bool HasXScreen() {
  std::lock_guard<std::mutex> guard(g_xLock);
  return Connection() != nullptr;
}

bool XScreenSize(SIZE* size) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  if (!display) return false;
  const int screen = DefaultScreen(display);
  *size = SIZE{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  return true;
}

cairo_surface_t* GrabXScreen(const RECT& area) {
  std::lock_guard<std::mutex> guard(g_xLock);
  Display* display = Connection();
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (!display || width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  memset(cairo_image_surface_get_data(surface), 0, cairo_image_surface_get_stride(surface) * height);
  // Asking for pixels off the root is an X error, so only the part on the screen is read.
  const int screen = DefaultScreen(display);
  const int left = std::max<int>(area.left, 0), top = std::max<int>(area.top, 0);
  const int right = std::min<int>(area.right, DisplayWidth(display, screen));
  const int bottom = std::min<int>(area.bottom, DisplayHeight(display, screen));
  if (right > left && bottom > top) {
    XImage* image = XGetImage(display, RootWindow(display, screen), left, top, right - left, bottom - top, AllPlanes,
                              ZPixmap);
    if (image) {
      CopyPixels(image, surface, left - area.left, top - area.top);
      XDestroyImage(image);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace user
}  // namespace Platform

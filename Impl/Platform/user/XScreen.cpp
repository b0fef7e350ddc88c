#include "Platform/user/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace Platform {
namespace user {
namespace {

std::mutex g_xLock;

// The connection, opened on first use and kept for the process; null while DISPLAY names no
// screen that opens (a name that failed is not tried again).
Display* Connection() {
  static Display* display = nullptr;
  static std::string tried;
  const char* name = getenv("DISPLAY");
  if (display || !name || !*name || tried == name) return display;
  tried = name;
  display = XOpenDisplay(name);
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

}  // namespace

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

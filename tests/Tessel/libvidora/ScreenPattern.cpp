#include "ScreenPattern.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/VirtualScreen.h"

namespace {

const unsigned long kBands[] = {0xd03020, 0x20a040, 0x2040d0, 0xe0c010};

}  // namespace

bool ShowScreenPattern(std::string* why, ScreenSize* size) {
  if (!TestEnv::UseVirtualScreen(why, "800x600x24")) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    *why = "the virtual screen does not open";
    return false;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  size->width = DisplayWidth(display, screen);
  size->height = DisplayHeight(display, screen);
  Pixmap picture = XCreatePixmap(display, root, static_cast<unsigned>(size->width),
                                 static_cast<unsigned>(size->height), static_cast<unsigned>(DefaultDepth(display, screen)));
  GC gc = XCreateGC(display, picture, 0, nullptr);
  const int band = size->height / 4;
  for (int i = 0; i < 4; ++i) {
    XSetForeground(display, gc, kBands[i]);
    XFillRectangle(display, picture, gc, 0, i * band, static_cast<unsigned>(size->width), static_cast<unsigned>(band));
  }
  XSetForeground(display, gc, 0xffffff);
  XFillRectangle(display, picture, gc, 40, 30, 120, 90);
  XSetWindowBackgroundPixmap(display, root, picture);
  XClearWindow(display, root);
  XFreeGC(display, gc);
  XFreePixmap(display, picture);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

std::vector<uint8_t> ScreenRegionBottomUp(int left, int top, int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4, 0);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return rows;
  XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  for (int y = 0; image && y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* p = &rows[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(pixel & 0xff);
      p[1] = static_cast<uint8_t>((pixel >> 8) & 0xff);
      p[2] = static_cast<uint8_t>((pixel >> 16) & 0xff);
    }
  }
  if (image) XDestroyImage(image);
  XCloseDisplay(display);
  return rows;
}

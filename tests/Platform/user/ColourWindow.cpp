// Another program on the test's X screen: one window filled with a colour, placed and titled as
// asked (`ColourWindow <x> <y> <width> <height> <rrggbb> <title>`). It prints "shown" once the X
// server has mapped it and stays until it is ended.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const unsigned long colour = strtoul(argv[5], nullptr, 16);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), atoi(argv[1]), atoi(argv[2]),
                                      atoi(argv[3]), atoi(argv[4]), 0, 0, colour);
  XStoreName(display, window, argv[6]);
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  XSetWMNormalHints(display, window, &hints);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XClearWindow(display, window);
      XFlush(display);
      printf("shown\n");
      fflush(stdout);
    }
  }
}

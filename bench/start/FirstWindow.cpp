#include "FirstWindow.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>

#include "support/VirtualScreen.h"

namespace Bench {

FirstWindow::FirstWindow() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

FirstWindow::~FirstWindow() {
  if (display_) XCloseDisplay(display_);
}

void FirstWindow::Clear() {
  XSync(display_, False);
  XEvent event;
  while (XPending(display_) > 0) XNextEvent(display_, &event);
}

bool FirstWindow::Wait(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{ConnectionNumber(display_), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
}

bool UseScreen(std::string* why) { return TestEnv::UseVirtualScreen(why, "1024x768x24"); }

void LeaveScreen() { unsetenv("DISPLAY"); }

}  // namespace Bench

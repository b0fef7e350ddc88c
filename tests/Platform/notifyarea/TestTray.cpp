#include "TestTray.h"

#include <string>

namespace {

const long kRequestDock = 0;
const long kEmbeddedNotify = 0;
const int kMostIcons = 8;

}  // namespace

TestTray::~TestTray() {
  if (!display_) return;
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

bool TestTray::Open() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });  // an icon may go while it is watched
  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);
  window_ = XCreateSimpleWindow(display_, root, kAreaX, kAreaY, kIconSize * kMostIcons, kIconSize, 0, 0, 0xffffff);
  XMapWindow(display_, window_);
  const Atom selection = XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
  opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
  XSetSelectionOwner(display_, selection, window_, CurrentTime);
  if (XGetSelectionOwner(display_, selection) != window_) return false;
  // Clients that wait for an area hear of the new one.
  XEvent manager{};
  manager.xclient.type = ClientMessage;
  manager.xclient.window = root;
  manager.xclient.message_type = XInternAtom(display_, "MANAGER", False);
  manager.xclient.format = 32;
  manager.xclient.data.l[0] = CurrentTime;
  manager.xclient.data.l[1] = static_cast<long>(selection);
  manager.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display_, root, False, StructureNotifyMask, &manager);
  XFlush(display_);
  return true;
}

void TestTray::Read() {
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ClientMessage && event.xclient.message_type == opcode_ &&
        event.xclient.data.l[1] == kRequestDock) {
      Embed(static_cast<Window>(event.xclient.data.l[2]));
    } else if (event.type == MapNotify && event.xmap.window == docked()) {
      shown_ = true;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == docked()) {
      gone_ = true;
    } else if (event.type == PropertyNotify && event.xproperty.window == docked() &&
               event.xproperty.atom == info_ && !MappedByItsInfo()) {
      gone_ = true;  // the icon asks to be hidden before its window goes
    }
  }
}

bool TestTray::IconCenter(int n, int* x, int* y) const {
  if (n < 0 || n >= Docked()) return false;
  Window root = 0;
  int left = 0, top = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display_, icons_[static_cast<size_t>(n)], &root, &left, &top, &width, &height, &border, &depth)) {
    return false;
  }
  *x = kAreaX + left + static_cast<int>(width) / 2;
  *y = kAreaY + top + static_cast<int>(height) / 2;
  return true;
}

bool TestTray::MappedByItsInfo() const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, docked(), info_, 0, 2, False, AnyPropertyType, &type, &format, &count, &left,
                         &data) != Success || !data) {
    return false;
  }
  const bool mapped = count == 2 && (reinterpret_cast<long*>(data)[1] & 1) != 0;
  XFree(data);
  return mapped;
}

// The embedding protocol's first steps: the icon's window becomes the area's child in the next
// place, is told so, and shows.
void TestTray::Embed(Window icon) {
  if (static_cast<int>(icons_.size()) >= kMostIcons) return;
  const int place = static_cast<int>(icons_.size());
  icons_.push_back(icon);
  info_ = XInternAtom(display_, "_XEMBED_INFO", False);
  XSelectInput(display_, icon, StructureNotifyMask | PropertyChangeMask);
  XReparentWindow(display_, icon, window_, place * kIconSize, 0);
  XResizeWindow(display_, icon, kIconSize, kIconSize);
  XEvent notify{};
  notify.xclient.type = ClientMessage;
  notify.xclient.window = icon;
  notify.xclient.message_type = XInternAtom(display_, "_XEMBED", False);
  notify.xclient.format = 32;
  notify.xclient.data.l[0] = CurrentTime;
  notify.xclient.data.l[1] = kEmbeddedNotify;
  notify.xclient.data.l[3] = static_cast<long>(window_);
  notify.xclient.data.l[4] = 0;  // the protocol's version
  XSendEvent(display_, icon, False, NoEventMask, &notify);
  XMapWindow(display_, icon);
  XFlush(display_);
}

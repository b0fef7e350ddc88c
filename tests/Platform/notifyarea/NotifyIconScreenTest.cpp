// The icon on the test's own X screen, in a notification area of the test's own: a window that
// owns the tray selection and records the docking requests it gets, as a panel's tray does.
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "../user/TestWindow.h"
#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/user/Display.h"
#include "support/VirtualScreen.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

const long kRequestDock = 0;

class TestTray {
 public:
  ~TestTray() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  bool Open() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });  // an icon may go while it is watched
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    window_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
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

  void Read() {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.message_type == opcode_ &&
          event.xclient.data.l[1] == kRequestDock) {
        docked_ = static_cast<Window>(event.xclient.data.l[2]);
        XSelectInput(display_, docked_, StructureNotifyMask);
        XFlush(display_);
      } else if (event.type == DestroyNotify && event.xdestroywindow.window == docked_) {
        gone_ = true;
      }
    }
  }

  Window docked() const { return docked_; }
  bool gone() const { return gone_; }

 private:
  ::Display* display_ = nullptr;
  Window window_ = 0;
  Atom opcode_ = 0;
  Window docked_ = 0;
  bool gone_ = false;
};

// Runs the window messages and GLib's sources until `done` holds, some seconds at most.
template <class Done>
bool RunUntil(TestTray* tray, Done done) {
  for (int i = 0; i < 1000; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (tray) tray->Read();
    if (done()) return true;
    usleep(5000);
  }
  return false;
}

NOTIFYICONDATAW Record(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = owner;
  data.uID = 1000;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = 1371;
  std::wstring(L"Tessel\r\nOffline").copy(data.szTip, 127);
  return data;
}

TEST(NotificationAreaOnScreen, DocksInTheTraysAreaAndLeavesWithItsWindow) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  // An owner deletes its icon as it goes, as the tray's window does.
  HWND owner = UserTest::CreateTestWindow([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_DESTROY) {
      NOTIFYICONDATAW gone = Record(window);
      Shell_NotifyIconW(NIM_DELETE, &gone);
    }
    return UserTest::Default(window, message, wParam, lParam);
  });
  NOTIFYICONDATAW data = Record(owner);

  // No area yet: the add fails as on a desktop without a task bar.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  ASSERT_TRUE(Platform::HasDisplay());
  EXPECT_FALSE(Platform::NotifyIconOf(owner, 1000).present);

  TestTray tray;
  ASSERT_TRUE(tray.Open());
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(Platform::NotifyIconOf(owner, 1000).area, Platform::NotifyArea::kXEmbed);
  ASSERT_TRUE(RunUntil(&tray, [&] { return tray.docked() != 0; })) << "no docking request reached the area";

  // A docked icon takes changes.
  std::wstring(L"Tessel\r\nAnn(Online)").copy(data.szTip, 127);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));

  DestroyWindow(owner);
  EXPECT_TRUE(RunUntil(&tray, [&] { return tray.gone(); })) << "the docked icon stayed";
}

}  // namespace

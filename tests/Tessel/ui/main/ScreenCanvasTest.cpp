// The canvas of a share page: the window it is given fills it, a second one sends the first back
// to the desktop as it was, and what is no window only gives back; on the test's own X screen the
// same with another program's window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstring>
#include <memory>

#include "Common/LibResource.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/ScreenCanvas.h"
#include "support/DcPixel.h"
#include "support/OtherProgram.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

const DWORD kOwnStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

bool RegisterProgramClass() {
  static const bool registered = [] {
    WNDCLASSW info{};
    info.lpfnWndProc = DefWindowProcW;
    info.lpszClassName = L"CanvasTestProgram";
    return RegisterClassW(&info) != 0;
  }();
  return registered;
}

HWND Program(const wchar_t* title) {
  return CreateWindowW(L"CanvasTestProgram", title, kOwnStyle, 300, 200, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

// Runs this process's loops (GTK's and the window messages) once.
void Pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class ScreenCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterProgramClass());
    page_ = CreateWindowW(L"CanvasTestProgram", L"Share", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                          nullptr, nullptr);
    canvas_.Create(page_, RECT{20, 40, 660, 520}, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ASSERT_TRUE(canvas_.IsWindow());
  }
  void TearDown() override {
    canvas_.DestroyWindow();
    DestroyWindow(page_);
  }

  HWND page_ = nullptr;
  CScreenCanvas canvas_;
};

TEST_F(ScreenCanvas, TheWindowFillsTheCanvasAndASecondOneSendsTheFirstBackAsItWas) {
  HWND a = Program(L"Slides");
  HWND b = Program(L"Editor");
  ASSERT_TRUE(canvas_.AttachWindow(a));
  EXPECT_EQ(GetParent(a), canvas_.m_hWnd);
  Pump();

  ASSERT_TRUE(canvas_.AttachWindow(b));
  EXPECT_EQ(GetParent(a), nullptr) << "back on the desktop";
  RECT place{};
  GetWindowRect(a, &place);
  EXPECT_EQ(place.left, 300) << "where it was";
  EXPECT_EQ(place.top, 200);
  EXPECT_EQ(place.right - place.left, 400);
  EXPECT_EQ(place.bottom - place.top, 300);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(a, GWL_STYLE)) & ~WS_MAXIMIZE, kOwnStyle) << "with its own style";
  EXPECT_FALSE(IsZoomed(a)) << "restored";
  EXPECT_TRUE(IsWindowVisible(a));
  EXPECT_EQ(GetParent(b), canvas_.m_hWnd);
  EXPECT_EQ(canvas_.Attached(), b);

  Pump();  // the canvas's WM_SIZE fits it
  RECT rect{};
  GetWindowRect(b, &rect);
  RECT canvas{};
  GetWindowRect(canvas_, &canvas);
  EXPECT_EQ(rect.left, canvas.left);
  EXPECT_EQ(rect.top, canvas.top);
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);

  // The canvas grows: the window follows.
  MoveWindow(canvas_, 0, 0, 700, 500, TRUE);
  Pump();
  GetWindowRect(b, &rect);
  EXPECT_EQ(rect.right - rect.left, 700);
  EXPECT_EQ(rect.bottom - rect.top, 500);

  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(ScreenCanvas, WhatIsNoWindowOnlyGivesBackTheOneBefore) {
  HWND a = Program(L"Slides");
  ASSERT_TRUE(canvas_.AttachWindow(a));
  HWND gone = Program(L"Gone");
  DestroyWindow(gone);
  EXPECT_FALSE(canvas_.AttachWindow(gone));
  EXPECT_EQ(GetParent(a), nullptr);
  EXPECT_EQ(canvas_.Attached(), nullptr);
  EXPECT_FALSE(canvas_.AttachWindow(nullptr));
  DestroyWindow(a);
}

TEST_F(ScreenCanvas, AWindowThatWentWhileAttachedIsNotGivenBack) {
  HWND a = Program(L"Slides");
  HWND b = Program(L"Editor");
  ASSERT_TRUE(canvas_.AttachWindow(a));
  DestroyWindow(a);
  EXPECT_TRUE(canvas_.AttachWindow(b));
  EXPECT_EQ(GetParent(b), canvas_.m_hWnd);
  DestroyWindow(b);
}

// What a window shows at a point of it.
COLORREF WindowPixel(HWND window, int x, int y) {
  HDC dc = GetWindowDC(window);
  const COLORREF colour = DcPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

TEST_F(ScreenCanvas, AnEmptyCanvasShowsThePlaceholderCentredAndNeverEnlarged) {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  const COLORREF base = RGB(0x8a, 0x94, 0xa3);  // the monitor's foot, 240 x 160 picture's (120, 139)
  const struct {
    int width, height;
    int x, y;
    const char* what;
  } cases[] = {
      {640, 480, 200 + 120, 160 + 139, "at its own size in the middle"},
      {120, 80, 60, 69, "halved to fit"},
  };
  for (const auto& c : cases) {
    MoveWindow(canvas_, 20, 40, c.width, c.height, TRUE);
    EXPECT_EQ(WindowPixel(canvas_, c.x, c.y), base) << c.what;
  }
  MoveWindow(canvas_, 20, 40, 640, 480, TRUE);
  EXPECT_EQ(WindowPixel(canvas_, 5, 5), RGB(255, 255, 255)) << "the window colour around it";
  SetLibResource(nullptr);
  Platform::SetModuleFolder(L"");
}

// The test's own X screen: the canvas's page shown on it beside another program's window, read
// over a connection of the test's own.
class ScreenCanvasOnXScreen : public ScreenCanvas {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
    x_ = XOpenDisplay(nullptr);
    ASSERT_TRUE(x_);
    ScreenCanvas::SetUp();
    MoveWindow(page_, 0, 0, 400, 300, TRUE);
    MoveWindow(canvas_, 20, 40, 320, 240, TRUE);
    other_ = std::make_unique<TestEnv::OtherProgram>(450, 320, 200, 150, "12ab56", "Slides elsewhere");
    ASSERT_TRUE(other_->Shown());
    ASSERT_TRUE(TestEnv::WaitFor([&] {
      Pump();
      found_ = WindowFromPoint(POINT{550, 400});
      return found_ && NativeXWindow(page_);
    }));
    xWindow_ = Titled("Slides elsewhere");
    ASSERT_TRUE(xWindow_);
  }
  void TearDown() override {
    other_.reset();
    if (x_) XCloseDisplay(x_);
    if (page_) ScreenCanvas::TearDown();
  }

  // The X window that shows our top-level window.
  static unsigned long NativeXWindow(HWND window) {
    auto* native = static_cast<GtkWidget*>(Platform::user::NativeWindowOf(window));
    GdkWindow* surface = native ? gtk_widget_get_window(native) : nullptr;
    return surface ? gdk_x11_window_get_xid(surface) : 0;
  }
  ::Window Titled(const char* title) {
    ::Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(x_, children[i], &name) && name && strcmp(name, title) == 0) found = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
  }
  ::Window XParent(::Window window) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent;
  }
  // The root's pixel as 0xRRGGBB.
  unsigned long RootPixel(int x, int y) {
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xffffff : 0;
    if (image) XDestroyImage(image);
    return pixel;
  }
  RECT Rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  Display* x_ = nullptr;
  std::unique_ptr<TestEnv::OtherProgram> other_;
  HWND found_ = nullptr;
  ::Window xWindow_ = 0;
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ScreenCanvasOnXScreen, AnotherProgramsWindowIsTakenInFillsTheCanvasAndGoesBackAsItWas) {
  wchar_t title[64] = {};
  GetWindowTextW(found_, title, 64);
  EXPECT_STREQ(title, L"Slides elsewhere");
  const LONG_PTR style = GetWindowLongPtrW(found_, GWL_STYLE);
  EXPECT_EQ(style, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_VISIBLE)) << "a program's window on the desktop";

  ASSERT_TRUE(canvas_.AttachWindow(found_));
  EXPECT_EQ(XParent(xWindow_), NativeXWindow(page_)) << "inside the X window that shows the canvas";
  EXPECT_EQ(GetParent(found_), canvas_.m_hWnd);
  EXPECT_EQ(GetAncestor(found_, GA_PARENT), canvas_.m_hWnd);
  EXPECT_EQ(GetAncestor(found_, GA_ROOT), page_);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(found_, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  Pump();  // the canvas's WM_SIZE fits it
  EXPECT_TRUE(Same(Rect(found_), RECT{20, 40, 340, 280}));
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    Pump();
    return RootPixel(180, 160) == 0x12ab56;
  })) << "shown on the screen over the page";

  // Placed, hidden and shown inside the canvas; the canvas moves and it follows.
  EXPECT_TRUE(SetWindowPos(found_, nullptr, 10, 10, 100, 80, SWP_NOZORDER));
  EXPECT_TRUE(Same(Rect(found_), RECT{30, 50, 130, 130}));
  ShowWindow(found_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(found_));
  ShowWindow(found_, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(found_));
  MoveWindow(canvas_, 30, 60, 320, 240, TRUE);
  EXPECT_TRUE(Same(Rect(found_), RECT{40, 70, 140, 150})) << "the same place in the moved canvas";
  ShowWindow(canvas_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(found_)) << "hidden with the canvas";
  ShowWindow(canvas_, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(found_)) << "and shown with it";
  MoveWindow(canvas_, 20, 40, 300, 200, TRUE);
  Pump();
  EXPECT_TRUE(Same(Rect(found_), RECT{20, 40, 320, 240})) << "a canvas sized anew is filled again";

  EXPECT_FALSE(canvas_.AttachWindow(nullptr));
  EXPECT_EQ(XParent(xWindow_), DefaultRootWindow(x_)) << "back on the root";
  EXPECT_EQ(GetParent(found_), nullptr);
  EXPECT_EQ(GetAncestor(found_, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(Same(Rect(found_), RECT{450, 320, 650, 470})) << "where it was";
  EXPECT_EQ(GetWindowLongPtrW(found_, GWL_STYLE), style) << "with its own style";
  EXPECT_TRUE(IsWindowVisible(found_));
  EXPECT_EQ(WindowFromPoint(POINT{550, 400}), found_);
}

TEST_F(ScreenCanvasOnXScreen, AnotherProgramsWindowOutlivesTheCanvasAndItsClosingLeavesTheCanvasEmpty) {
  ASSERT_TRUE(canvas_.AttachWindow(found_));
  ShowWindow(canvas_, SW_HIDE);
  canvas_.DestroyWindow();
  EXPECT_TRUE(IsWindow(found_)) << "not destroyed with the window that held it";
  EXPECT_EQ(XParent(xWindow_), DefaultRootWindow(x_));
  EXPECT_EQ(GetParent(found_), nullptr);
  EXPECT_TRUE(IsWindowVisible(found_)) << "shown, though the canvas was hidden";

  CScreenCanvas next;
  next.Create(page_, RECT{20, 40, 340, 280}, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  ASSERT_TRUE(next.AttachWindow(found_));
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    Pump();
    return RootPixel(180, 160) == 0x12ab56;
  }));
  other_.reset();  // the other program ends while the canvas holds its window
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    Pump();
    return !IsWindow(found_) && RootPixel(180, 160) == 0xffffff;
  })) << "the canvas shows itself again";
  HWND own = Program(L"Editor");
  EXPECT_TRUE(next.AttachWindow(own)) << "and takes the next window";
  EXPECT_EQ(GetParent(own), next.m_hWnd);
  next.DestroyWindow();
}

TEST_F(ScreenCanvasOnXScreen, AnotherProgramsWindowStaysAsItWasWhenTheCanvasShowsOnNoScreen) {
  const LONG_PTR style = GetWindowLongPtrW(found_, GWL_STYLE);
  ShowWindow(page_, SW_HIDE);
  EXPECT_FALSE(canvas_.AttachWindow(found_));
  EXPECT_EQ(canvas_.Attached(), nullptr);
  EXPECT_EQ(XParent(xWindow_), DefaultRootWindow(x_));
  EXPECT_EQ(GetParent(found_), nullptr);
  EXPECT_TRUE(Same(Rect(found_), RECT{450, 320, 650, 470}));
  EXPECT_EQ(GetWindowLongPtrW(found_, GWL_STYLE), style);
}

}  // namespace

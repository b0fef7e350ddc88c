// The screen as copies see it: headless, the desktop picture under this thread's shown windows;
// on the test's own X screen, the root window's pixels with another program's window and one of
// ours on show, read from any thread.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>
#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "TestWindow.h"
#include "support/OtherProgram.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

const COLORREF kDesktop = RGB(0x3a, 0x6e, 0xa5);

// A window of WS_POPUP style at `rect` that paints itself in one colour.
HWND ColourWindow(const RECT& rect, COLORREF colour, bool shown) {
  HWND window = UserTest::CreateTestWindow([colour](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_PAINT && Platform::PaintContext()) {
      cairo_t* cr = Platform::PaintContext();
      cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
      cairo_paint(cr);
      return 0;
    }
    return DefWindowProcW(w, message, wParam, lParam);
  }, nullptr, WS_POPUP);
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  if (shown) ShowWindow(window, SW_SHOW);
  return window;
}

// A bitmap of one colour.
HBITMAP Filled(int width, int height, COLORREF colour) {
  std::vector<DWORD> bits(static_cast<size_t>(width) * height,
                          GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour));
  return CreateBitmap(width, height, 1, 32, bits.data());
}

// The pixels of a memory context's bitmap, top down, as COLORREFs.
std::vector<COLORREF> Pixels(HDC memory, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<DWORD> bits(static_cast<size_t>(width) * height);
  GetDIBits(memory, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS);
  std::vector<COLORREF> colours;
  for (DWORD bgr : bits) colours.push_back(RGB(bgr >> 16 & 0xff, bgr >> 8 & 0xff, bgr & 0xff));
  return colours;
}

// Copies (x, y, width, height) of `source` scaled to (outWidth, outHeight) and gives its pixels.
std::vector<COLORREF> Copy(HDC source, int x, int y, int width, int height, int outWidth, int outHeight) {
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, outWidth, outHeight);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  const BOOL copied = width == outWidth && height == outHeight
                          ? BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY)
                          : StretchBlt(memory, 0, 0, outWidth, outHeight, source, x, y, width, height, SRCCOPY);
  EXPECT_TRUE(copied);
  std::vector<COLORREF> pixels = Pixels(memory, bitmap, outWidth, outHeight);
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  return pixels;
}

COLORREF PixelAt(HDC source, int x, int y) { return Copy(source, x, y, 1, 1, 1, 1)[0]; }

TEST(ScreenCapture, HeadlessScreenIsTheDesktopPictureUnderTheShownWindows) {
  HBITMAP picture = Filled(200, 100, RGB(200, 30, 30));
  Platform::SetDesktopPicture(picture);
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));  // the screen keeps a copy
  HWND shown = ColourWindow(RECT{300, 200, 400, 250}, RGB(20, 160, 40), true);
  HWND above = ColourWindow(RECT{380, 230, 480, 280}, RGB(250, 220, 0), true);
  HWND hidden = ColourWindow(RECT{150, 50, 600, 600}, RGB(0, 0, 0), false);

  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  RECT desktop{};
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
  EXPECT_EQ(desktop.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(desktop.bottom, GetSystemMetrics(SM_CYSCREEN));

  const struct {
    int x, y;
    COLORREF colour;
    const char* what;
  } cases[] = {
      {0, 0, RGB(200, 30, 30), "the picture"},
      {199, 99, RGB(200, 30, 30), "the picture's last pixel"},
      {250, 150, kDesktop, "the desktop beside the picture"},
      {300, 200, RGB(20, 160, 40), "the window's first pixel"},
      {379, 229, RGB(20, 160, 40), "the window beside the one above it"},
      {380, 230, RGB(250, 220, 0), "the window shown later is on top"},
      {500, 500, kDesktop, "a hidden window shows nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelAt(screen, c.x, c.y), c.colour) << c.what;

  // Half the desktop and half the window, halved: each half keeps its colour.
  const std::vector<COLORREF> halved = Copy(screen, 200, 200, 200, 40, 100, 20);
  EXPECT_EQ(halved[10 * 100 + 20], kDesktop);
  EXPECT_EQ(halved[10 * 100 + 80], RGB(20, 160, 40));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(PixelAt(display, 310, 210), RGB(20, 160, 40)) << "the display's context is the same screen";
  DeleteDC(display);
  HDC desktopDc = GetWindowDC(GetDesktopWindow());
  EXPECT_EQ(PixelAt(desktopDc, 310, 210), RGB(20, 160, 40)) << "and so is the desktop window's";
  ReleaseDC(GetDesktopWindow(), desktopDc);

  Platform::SetDesktopPicture(nullptr);
  HDC again = GetDC(nullptr);
  EXPECT_EQ(PixelAt(again, 0, 0), kDesktop) << "the picture taken away";
  ReleaseDC(nullptr, again);
  for (HWND w : {shown, above, hidden}) DestroyWindow(w);
}

TEST(ScreenCapture, AnOutlineDrawnOnTheScreenShowsInCopiesUntilDrawnAgain) {
  HBITMAP picture = Filled(200, 100, RGB(200, 30, 30));
  Platform::SetDesktopPicture(picture);
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
  HWND shown = ColourWindow(RECT{300, 200, 400, 250}, RGB(20, 160, 40), true);
  HDC desktop = GetWindowDC(GetDesktopWindow());
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(125, 0, 125));
  HGDIOBJ previous = SelectObject(desktop, reinterpret_cast<HGDIOBJ>(pen));
  SetROP2(desktop, R2_NOTXORPEN);
  auto outline = [&] { Rectangle(desktop, 100, 50, 350, 220); };
  outline();
  HDC screen = GetDC(nullptr);
  const COLORREF overPicture = RGB(~(125 ^ 200) & 0xFF, ~(0 ^ 30) & 0xFF, ~(125 ^ 30) & 0xFF);
  const COLORREF overWindow = RGB(~(125 ^ 20) & 0xFF, ~(0 ^ 160) & 0xFF, ~(125 ^ 40) & 0xFF);
  EXPECT_EQ(PixelAt(screen, 150, 50), overPicture) << "the top edge over the desktop picture";
  EXPECT_EQ(PixelAt(screen, 350, 210), overWindow) << "the right edge over our window";
  EXPECT_EQ(PixelAt(screen, 150, 90), RGB(200, 30, 30)) << "the inside untouched";
  outline();
  EXPECT_EQ(PixelAt(screen, 150, 50), RGB(200, 30, 30)) << "drawn again, the outline is gone";
  EXPECT_EQ(PixelAt(screen, 350, 210), RGB(20, 160, 40));
  SelectObject(desktop, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
  ReleaseDC(nullptr, screen);
  ReleaseDC(GetDesktopWindow(), desktop);
  DestroyWindow(shown);
  Platform::SetDesktopPicture(nullptr);
}

TEST(ScreenCapture, WindowFromPointFindsTheUppermostShownWindowAndItsDeepestChild) {
  HWND below = ColourWindow(RECT{100, 100, 300, 300}, RGB(1, 1, 1), true);
  HWND above = ColourWindow(RECT{200, 200, 400, 400}, RGB(2, 2, 2), true);
  HWND hidden = ColourWindow(RECT{0, 0, 800, 600}, RGB(3, 3, 3), false);
  HWND panel = UserTest::CreateTestWindow(UserTest::Default, above, WS_CHILD | WS_VISIBLE);
  MoveWindow(panel, 10, 10, 100, 100, FALSE);
  HWND button = UserTest::CreateTestWindow(UserTest::Default, panel, WS_CHILD | WS_VISIBLE);
  MoveWindow(button, 20, 20, 30, 30, FALSE);
  HWND disabled = UserTest::CreateTestWindow(UserTest::Default, above, WS_CHILD | WS_VISIBLE);
  MoveWindow(disabled, 150, 150, 20, 20, FALSE);
  EnableWindow(disabled, FALSE);
  const struct {
    POINT at;
    HWND found;
    const char* what;
  } cases[] = {
      {{150, 150}, below, "only the lower window there"},
      {{205, 290}, above, "the later shown window lies above"},
      {{215, 215}, panel, "a child of the window"},
      {{235, 235}, button, "the child's child"},
      {{355, 355}, above, "a disabled child lets its parent have the point"},
      {{50, 50}, nullptr, "no shown window: the hidden one counts not"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowFromPoint(c.at), c.found) << c.what;
  HWND top = button;
  while (HWND up = GetParent(top)) top = up;
  EXPECT_EQ(top, above) << "the parent chain ends at the top-level window";
  for (HWND w : {below, above, hidden}) DestroyWindow(w);
}

// Runs this process's loops (GTK's and the window messages) once.
void Pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

TEST(ScreenCapture, XScreenHoldsOtherProgramsWindowsAndOursAndReadsFromAnyThread) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  TestEnv::OtherProgram other(40, 300, 100, 60, "12ab56", "Colour sample");
  ASSERT_TRUE(other.Shown());
  HWND ours = ColourWindow(RECT{400, 100, 500, 180}, RGB(200, 40, 180), true);
  ASSERT_TRUE(Platform::HasDisplay());
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);

  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(display, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(display, VERTRES), 600);
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    Pump();
    return PixelAt(display, 450, 140) == RGB(200, 40, 180);
  })) << "our window, painted on the X screen";
  EXPECT_EQ(PixelAt(display, 90, 330), RGB(0x12, 0xab, 0x56)) << "the other program's window";

  // A recording's frame thread reads the screen without the display's thread.
  COLORREF fromThread = 0;
  std::thread reader([&] {
    HDC screen = GetDC(nullptr);
    fromThread = PixelAt(screen, 41, 301);
    ReleaseDC(nullptr, screen);
  });
  reader.join();
  EXPECT_EQ(fromThread, RGB(0x12, 0xab, 0x56));

  // Off the screen's edge the copy still succeeds with what lies on it.
  const std::vector<COLORREF> edge = Copy(display, 790, 590, 20, 20, 20, 20);
  EXPECT_EQ(edge.size(), 400u);
  DeleteDC(display);
  DestroyWindow(ours);
}

// A window manager's frame with a client inside, made over a connection of the test's own: the
// frame on the root, the client (holding WM_STATE and a UTF-8 title) at (5, 20) inside it.
struct FramedWindow {
  FramedWindow(const RECT& frameRect, const char* title) {
    display = XOpenDisplay(nullptr);
    if (!display) return;
    const ::Window root = DefaultRootWindow(display);
    frame = XCreateSimpleWindow(display, root, frameRect.left, frameRect.top, frameRect.right - frameRect.left,
                                frameRect.bottom - frameRect.top, 0, 0, 0x404040);
    client = XCreateSimpleWindow(display, frame, 5, 20, frameRect.right - frameRect.left - 10,
                                 frameRect.bottom - frameRect.top - 25, 0, 0, 0xc0c0c0);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const long state[2] = {1 /* NormalState */, 0};
    XChangeProperty(display, client, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    XChangeProperty(display, client, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(strlen(title)));
    XStoreName(display, client, "plain name");
    XMapWindow(display, client);
    XMapWindow(display, frame);
    XSync(display, False);
  }
  ~FramedWindow() {
    if (display) XCloseDisplay(display);
  }
  Display* display = nullptr;
  ::Window frame = 0, client = 0;
};

TEST(ScreenCapture, OtherProgramsWindowsAreWindowsUnderThePointWithTheirTitleAndPlace) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  auto other = std::make_unique<TestEnv::OtherProgram>(40, 300, 100, 60, "12ab56", "Colour sample");
  ASSERT_TRUE(other->Shown());
  FramedWindow framed(RECT{500, 300, 620, 380}, "Notes \xe2\x80\x94 \xc3\xa9t\xc3\xa9");
  ASSERT_TRUE(framed.display);
  HWND ours = ColourWindow(RECT{100, 320, 200, 400}, RGB(200, 40, 180), true);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    Pump();
    return WindowFromPoint(POINT{90, 330}) != nullptr;
  }));

  // Another program's window with no window manager: the root's child itself.
  HWND found = WindowFromPoint(POINT{90, 330});
  EXPECT_EQ(WindowFromPoint(POINT{41, 301}), found) << "the same X window, the same handle";
  EXPECT_EQ(WindowFromPoint(POINT{120, 340}), ours) << "ours above it where it covers it";
  EXPECT_TRUE(IsWindow(found));
  EXPECT_TRUE(IsWindowVisible(found));
  wchar_t title[64] = {};
  EXPECT_EQ(GetWindowTextW(found, title, 64), 13);
  EXPECT_STREQ(title, L"Colour sample");
  EXPECT_EQ(GetWindowTextLengthW(found), 13);
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(found, &rect));
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 300);
  EXPECT_EQ(rect.right, 140);
  EXPECT_EQ(rect.bottom, 360);
  EXPECT_EQ(GetParent(found), nullptr) << "a top-level window: walks to the root stop here";
  EXPECT_EQ(GetAncestor(found, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(found, GA_ROOT), found);
  EXPECT_EQ(SendMessageW(found, WM_USER, 0, 0), 0) << "no window procedure of ours behind it";
  EXPECT_FALSE(PostMessageW(found, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(found));

  // Moved, sized, hidden and shown again as our windows are.
  EXPECT_TRUE(SetWindowPos(found, nullptr, 60, 310, 50, 30, SWP_NOZORDER));
  ASSERT_TRUE(GetWindowRect(found, &rect));
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.top, 310);
  EXPECT_EQ(rect.right, 110);
  EXPECT_EQ(rect.bottom, 340);
  EXPECT_EQ(WindowFromPoint(POINT{45, 305}), nullptr);
  EXPECT_TRUE(SetWindowPos(found, nullptr, 0, 0, 70, 40, SWP_NOZORDER | SWP_NOMOVE));
  ASSERT_TRUE(GetWindowRect(found, &rect));
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.right, 130);
  EXPECT_EQ(rect.bottom, 350);
  EXPECT_TRUE(ShowWindow(found, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(found));
  EXPECT_EQ(WindowFromPoint(POINT{90, 330}), nullptr);
  EXPECT_FALSE(ShowWindow(found, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(found));
  EXPECT_EQ(WindowFromPoint(POINT{90, 330}), found);

  // Under a frame the client holding WM_STATE stands for the program, found over its title bar too.
  HWND client = WindowFromPoint(POINT{505, 305});
  EXPECT_EQ(WindowFromPoint(POINT{560, 350}), client);
  ASSERT_TRUE(GetWindowRect(client, &rect));
  EXPECT_EQ(rect.left, 505);
  EXPECT_EQ(rect.top, 320);
  EXPECT_EQ(rect.right, 615);
  EXPECT_EQ(rect.bottom, 375);
  EXPECT_EQ(GetWindowTextW(client, title, 64), 11);
  EXPECT_STREQ(title, L"Notes \u2014 \u00e9t\u00e9") << "_NET_WM_NAME before WM_NAME";
  EXPECT_EQ(WindowFromPoint(POINT{700, 500}), nullptr) << "the bare root";

  // An unmapped window is passed by and shown as hidden; a window gone is no window.
  XUnmapWindow(framed.display, framed.frame);
  XSync(framed.display, False);
  EXPECT_FALSE(IsWindowVisible(client));
  EXPECT_TRUE(IsWindow(client));
  EXPECT_EQ(WindowFromPoint(POINT{560, 350}), nullptr);
  other.reset();
  EXPECT_TRUE(TestEnv::WaitFor([&] { return !IsWindow(found); }));
  EXPECT_EQ(GetWindowTextW(found, title, 64), 0);
  EXPECT_FALSE(GetWindowRect(found, &rect));
  EXPECT_EQ(WindowFromPoint(POINT{90, 330}), nullptr);
  DestroyWindow(ours);
}

}  // namespace

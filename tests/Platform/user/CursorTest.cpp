// The cursor: system and resource cursors, the current cursor, WM_SETCURSOR's default answers;
// on the test's own X screen the cursor the pointer shows and a capture that holds the pointer
// outside the window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "TestWindow.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

HMODULE ResourceLibrary() {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  static HMODULE library = LoadLibraryW(L"ResDll.dll");
  return library;
}

TEST(Cursor, SystemCursorsAreSharedAndKnownByTheirNumber) {
  const struct {
    LPCWSTR id;
    WORD number;
  } cases[] = {{IDC_ARROW, 32512}, {IDC_IBEAM, 32513}, {IDC_SIZEWE, 32644}, {IDC_SIZEALL, 32646}, {IDC_HAND, 32649}};
  for (const auto& c : cases) {
    HCURSOR cursor = LoadCursorW(nullptr, c.id);
    ASSERT_NE(cursor, nullptr) << c.number;
    EXPECT_EQ(Platform::SystemCursorId(cursor), c.number);
    EXPECT_EQ(LoadCursorW(nullptr, c.id), cursor) << "the same handle again";
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_EQ(Platform::SystemCursorId(LoadCursorW(nullptr, c.id)), c.number) << "a shared cursor outlives DestroyCursor";
  }
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1234)), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, IDC_CROSS, IMAGE_CURSOR, 0, 0, LR_SHARED), LoadCursorW(nullptr, IDC_CROSS));
}

TEST(Cursor, ResourceCursorsCarryTheirHotSpot) {
  HMODULE res = ResourceLibrary();
  ASSERT_NE(res, nullptr);
  for (LPCWSTR name : {L"SIZING", L"FOCUS2"}) {
    auto own = static_cast<HCURSOR>(LoadImageW(res, name, IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(own, nullptr) << Platform::WideToUtf8(name);
    POINT hot{};
    ASSERT_TRUE(Platform::CursorHotSpot(own, &hot));
    EXPECT_EQ(hot.x, 16);
    EXPECT_EQ(hot.y, 16);
    EXPECT_EQ(Platform::SystemCursorId(own), 0);
    auto second = static_cast<HCURSOR>(LoadImageW(res, name, IMAGE_CURSOR, 0, 0, 0));
    EXPECT_NE(second, own) << "without LR_SHARED a cursor of one's own";
    EXPECT_TRUE(DestroyCursor(second));
    HCURSOR shared = LoadCursorW(res, name);
    EXPECT_EQ(LoadCursorW(res, name), shared);
    EXPECT_TRUE(DestroyCursor(own));
  }
  EXPECT_EQ(LoadCursorW(res, L"NO_SUCH_CURSOR"), nullptr);
  EXPECT_EQ(LoadImageW(res, L"KIVOMSGR", IMAGE_CURSOR, 0, 0, 0), nullptr) << "an icon is no cursor";
  for (LPCWSTR icon : {L"FOCUS", L"FOCUS1"}) {
    auto loaded = static_cast<HICON>(LoadImageW(res, icon, IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(loaded, nullptr) << Platform::WideToUtf8(icon);
    DestroyIcon(loaded);
  }
}

TEST(Cursor, SetCursorGivesThePreviousOneAndADestroyedCursorStopsBeingCurrent) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(hand), arrow);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(SetCursor(nullptr), hand);
  EXPECT_EQ(GetCursor(), nullptr) << "no cursor shows";

  auto own = static_cast<HCURSOR>(LoadImageW(ResourceLibrary(), L"SIZING", IMAGE_CURSOR, 0, 0, 0));
  ASSERT_NE(own, nullptr);
  SetCursor(own);
  EXPECT_EQ(GetCursor(), own);
  DestroyCursor(own);
  EXPECT_EQ(GetCursor(), nullptr) << "no freed handle stays current";
  SetCursor(arrow);
}

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(Cursor, DefaultAnswerToSetCursorAsksTheParentThenTakesTheClassCursor) {
  static const wchar_t* kClass = L"CursorTestCrossClass";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainProcedure;
  wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
  bool parentDecides = false;
  HWND parent = UserTest::CreateTestWindow([&](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_SETCURSOR && parentDecides) {
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    }
    return DefWindowProcW(w, message, wParam, lParam);
  });
  HWND child = CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);

  const struct {
    int hit;
    bool parentDecides;
    LPCWSTR before;
    LPCWSTR shown;
    LRESULT answer;
  } cases[] = {
      {HTCLIENT, false, IDC_ARROW, IDC_CROSS, FALSE},
      {HTCLIENT, true, IDC_ARROW, IDC_HAND, TRUE},
      {HTLEFT, false, IDC_ARROW, IDC_SIZEWE, FALSE},
      {HTBOTTOM, false, IDC_ARROW, IDC_SIZENS, FALSE},
      {HTTOPLEFT, false, IDC_ARROW, IDC_SIZENWSE, FALSE},
      {HTBOTTOMLEFT, false, IDC_ARROW, IDC_SIZENESW, FALSE},
      {HTCAPTION, false, IDC_IBEAM, IDC_ARROW, FALSE},
  };
  for (const auto& c : cases) {
    parentDecides = c.parentDecides;
    SetCursor(LoadCursorW(nullptr, c.before));
    const LRESULT answer =
        SendMessageW(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(c.hit, WM_MOUSEMOVE));
    EXPECT_EQ(answer, c.answer) << c.hit;
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.shown)) << c.hit;
  }
  // A class without a cursor leaves the current one to the window.
  parentDecides = false;
  SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
  SendMessageW(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
  DestroyWindow(parent);
  UnregisterClassW(kClass, nullptr);
}

// The test's own connection to its X screen: moves the pointer and reads the cursor it shows.
class XPointer {
 public:
  XPointer() : display_(XOpenDisplay(nullptr)) {}
  ~XPointer() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }
  void MoveTo(int x, int y) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XFlush(display_);
  }
  // The shown cursor's size and hot spot, as "<width>x<height>@<x>,<y>".
  std::string Shown() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (!image) return "";
    const std::string shown = std::to_string(image->width) + "x" + std::to_string(image->height) + "@" +
                              std::to_string(image->xhot) + "," + std::to_string(image->yhot);
    XFree(image);
    return shown;
  }

 private:
  Display* display_;
};

// Runs this process's loops (GTK's and the window messages) until `done`, for a bounded time.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 400 && !done(); ++i) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (!done()) Sleep(5);
  }
  return done();
}

TEST(Cursor, OnTheXScreenTheWindowUnderThePointerChoosesTheCursorAndACaptureHoldsThePointerOutside) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  XPointer pointer;
  ASSERT_TRUE(pointer.Open());
  HCURSOR sizing = LoadCursorW(ResourceLibrary(), L"SIZING");
  ASSERT_NE(sizing, nullptr);
  int setCursors = 0;
  std::vector<POINT> moves;
  HWND window = UserTest::CreateTestWindow([&](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
      ++setCursors;
      SetCursor(sizing);
      return TRUE;
    }
    if (message == WM_MOUSEMOVE) moves.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return DefWindowProcW(w, message, wParam, lParam);
  }, nullptr, WS_POPUP);
  MoveWindow(window, 100, 100, 200, 100, FALSE);
  ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(Platform::HasDisplay());
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  pointer.MoveTo(300, 400);
  PumpUntil([] { return false; });
  const std::string arrow = pointer.Shown();

  pointer.MoveTo(150, 140);
  ASSERT_TRUE(PumpUntil([&] { return setCursors > 0 && !moves.empty(); })) << "WM_SETCURSOR before the move";
  EXPECT_TRUE(PumpUntil([&] { return pointer.Shown() == "32x32@16,16"; })) << pointer.Shown();
  EXPECT_EQ(GetCursor(), sizing);

  // Captured, the window hears of the pointer far outside it, in its own coordinates, and the
  // pointer keeps the window's cursor there.
  SetCapture(window);
  moves.clear();
  const int asked = setCursors;
  pointer.MoveTo(500, 450);
  ASSERT_TRUE(PumpUntil([&] { return !moves.empty(); }));
  EXPECT_EQ(moves.back().x, 400);
  EXPECT_EQ(moves.back().y, 350);
  EXPECT_EQ(setCursors, asked) << "no WM_SETCURSOR while the mouse is captured";
  EXPECT_EQ(pointer.Shown(), "32x32@16,16");

  ReleaseCapture();
  moves.clear();
  pointer.MoveTo(520, 470);
  PumpUntil([] { return false; });
  // Moves still on their way from the captured time may come; none from where the pointer went.
  EXPECT_TRUE(std::none_of(moves.begin(), moves.end(), [](const POINT& p) { return p.x == 420 && p.y == 370; }))
      << "released, the pointer outside is no longer the window's";
  EXPECT_EQ(pointer.Shown(), arrow) << "outside our windows the screen's own cursor";
  DestroyWindow(window);
}

}  // namespace

// The canvas of a share page: the window it is given fills it, a second one sends the first back
// to the desktop as it was, and what is no window only gives back.
#include <gtest/gtest.h>

#include <memory>

#include "Common/LibResource.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/ScreenCanvas.h"
#include "support/TestSupport.h"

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

void Pump() {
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
  HDC probe = CreateCompatibleDC(dc);
  HBITMAP pixel = CreateCompatibleBitmap(dc, 1, 1);
  HGDIOBJ previous = SelectObject(probe, reinterpret_cast<HGDIOBJ>(pixel));
  BitBlt(probe, 0, 0, 1, 1, dc, x, y, SRCCOPY);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  DWORD bgr = 0;
  GetDIBits(probe, pixel, 0, 1, &bgr, &info, DIB_RGB_COLORS);
  SelectObject(probe, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pixel));
  DeleteDC(probe);
  ReleaseDC(window, dc);
  return RGB(bgr >> 16 & 0xff, bgr >> 8 & 0xff, bgr & 0xff);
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

}  // namespace

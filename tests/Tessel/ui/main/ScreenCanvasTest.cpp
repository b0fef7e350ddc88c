// The canvas of a share page: the window it is given fills it, a second one sends the first back
// to the desktop as it was, and what is no window only gives back.
#include <gtest/gtest.h>

#include "Platform/user/User.h"
#include "Tessel/ui/main/ScreenCanvas.h"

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

}  // namespace

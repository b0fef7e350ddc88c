// The window picker over windows of the test's own on the headless screen, on the manual clock:
// what OK and Cancel give, which window a release picks (the top-level one, never the dialog or
// the main window), and the outline that shows on the screen and goes again; on the test's own X
// screen, another program's window outlined on the real screen and picked.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "Common/LibResource.h"
#include "Platform/gdi/Drawing.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/ScreenSpyDialog.h"
#include "support/DcPixel.h"
#include "support/OtherProgram.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

const COLORREF kProgramColour = RGB(40, 120, 200);
const COLORREF kDesktop = RGB(0x3a, 0x6e, 0xa5);

LRESULT CALLBACK ProgramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && Platform::PaintContext()) {
    cairo_t* cr = Platform::PaintContext();
    cairo_set_source_rgb(cr, GetRValue(kProgramColour) / 255.0, GetGValue(kProgramColour) / 255.0,
                         GetBValue(kProgramColour) / 255.0);
    cairo_paint(cr);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The main window: a frame of the core that answers the query for kind 1001.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UI::QueryFrameT<UI::UiData>::kType) {
    const auto* query = dynamic_cast<const UI::QueryFrameT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam));
    const bool match = query && query->kind == FrameKind::kMain;
    if (int* answer = reinterpret_cast<int*>(lParam)) *answer = match ? 1 : 0;
    return match ? reinterpret_cast<LRESULT>(window) : 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = DcPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return colour;
}

class WindowPicker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    for (auto [name, proc] : {std::make_pair(L"PickerTestProgram", &ProgramProc), std::make_pair(L"PickerTestMain", &MainProc)}) {
      WNDCLASSW info{};
      info.lpfnWndProc = proc;
      info.lpszClassName = name;
      RegisterClassW(&info);
    }
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }

  void SetUp() override {
    core_ = Tessel::Instance()->Create();
    ASSERT_TRUE(core_);
    main_ = CreateWindowW(L"PickerTestMain", L"Main", WS_POPUP | WS_VISIBLE, 1200, 100, 300, 500, nullptr, nullptr,
                          nullptr, nullptr);
    Tessel::Instance()->RegisterFrame(main_);
    program_ = CreateWindowW(L"PickerTestProgram", L"Slides - Viewer", WS_POPUP | WS_VISIBLE, 100, 600, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    button_ = CreateWindowW(L"Button", L"Next", WS_CHILD | WS_VISIBLE, 20, 20, 80, 24, program_, nullptr, nullptr,
                            nullptr);
    SetActiveWindow(main_);
  }
  void TearDown() override {
    Tessel::Instance()->UnregisterFrame(main_);
    for (HWND w : {program_, main_}) DestroyWindow(w);
    if (IsWindow(core_)) DestroyWindow(core_);
    Pass(0);
  }

  void Pass(DWORD ms) {
    clock_.Advance(ms);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
  }

  // Runs the picker; `act` plays the person on the made dialog, then the dialog ends with `end`.
  bool Pick(std::function<void(HWND)> act, int end, HWND* picked) {
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
      dialog_ = request.dialog;
      if (dialog_) act(dialog_);
      return end;
    });
    return PickWindowOnScreen(picked);
  }

  // Presses the target, moves the pointer to `at` and lets go there.
  void DragTo(HWND dialog, POINT at) {
    HWND icon = GetDlgItem(dialog, CScreenSpyDialog::kIcon);
    SendMessageW(icon, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SetCursorPos(at.x, at.y);
    SendMessageW(icon, WM_LBUTTONUP, 0, 0);
  }

  std::wstring TitleBox(HWND dialog) const {
    wchar_t text[260] = {};
    GetWindowTextW(GetDlgItem(dialog, CScreenSpyDialog::kTitleBox), text, 260);
    return text;
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  HWND core_ = nullptr;
  HWND main_ = nullptr;
  HWND program_ = nullptr;
  HWND button_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(WindowPicker, OkGivesTheWindowOnlyAfterAPickAndCancelNever) {
  HWND picked = reinterpret_cast<HWND>(1);
  EXPECT_FALSE(Pick([](HWND) {}, IDOK, &picked)) << "OK without a pick";
  EXPECT_EQ(picked, reinterpret_cast<HWND>(1)) << "left as it was";
  EXPECT_FALSE(Pick([&](HWND d) { DragTo(d, POINT{300, 700}); }, IDCANCEL, &picked)) << "Cancel after a pick";
  EXPECT_EQ(picked, reinterpret_cast<HWND>(1));
  std::wstring title;
  EXPECT_TRUE(Pick([&](HWND d) {
    DragTo(d, POINT{300, 700});
    title = TitleBox(d);
  }, IDOK, &picked));
  EXPECT_EQ(picked, program_);
  EXPECT_EQ(title, L"Slides - Viewer");
}

TEST_F(WindowPicker, AReleaseOverAChildPicksItsWindowAndNeverTheMainWindowOrTheDialog) {
  HWND picked = nullptr;
  std::vector<std::wstring> titles;
  EXPECT_TRUE(Pick([&](HWND d) {
    DragTo(d, POINT{130, 630});  // over the button
    titles.push_back(TitleBox(d));
    DragTo(d, POINT{1300, 300});  // over the main window
    titles.push_back(TitleBox(d));
    RECT own{};
    GetWindowRect(d, &own);
    DragTo(d, POINT{own.left + 10, own.top + 10});  // over the dialog itself
    titles.push_back(TitleBox(d));
    DragTo(d, POINT{900, 50});  // over the bare desktop
    titles.push_back(TitleBox(d));
  }, IDOK, &picked));
  EXPECT_EQ(picked, program_) << "the earlier pick stays";
  EXPECT_EQ(titles, std::vector<std::wstring>(4, L"Slides - Viewer"));
}

TEST_F(WindowPicker, TheDragShowsTheFocusCursorAndTheLiftedTarget) {
  // The cursor is read while the dialog holds it: the dialog destroys it when it ends.
  bool hasHotSpot = false;
  int systemId = -1;
  HANDLE heldImage = nullptr, restImage = nullptr, before = nullptr;
  Pick([&](HWND d) {
    HWND icon = GetDlgItem(d, CScreenSpyDialog::kIcon);
    before = reinterpret_cast<HANDLE>(SendMessageW(icon, STM_GETICON, 0, 0));
    SendMessageW(icon, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    HCURSOR during = GetCursor();
    POINT hot{};
    hasHotSpot = Platform::CursorHotSpot(during, &hot);
    systemId = Platform::SystemCursorId(during);
    heldImage = reinterpret_cast<HANDLE>(SendMessageW(icon, STM_GETICON, 0, 0));
    EXPECT_EQ(GetCapture(), icon);
    SendMessageW(icon, WM_LBUTTONUP, 0, 0);
    restImage = reinterpret_cast<HANDLE>(SendMessageW(icon, STM_GETICON, 0, 0));
    EXPECT_EQ(GetCapture(), nullptr);
  }, IDCANCEL, nullptr);
  EXPECT_TRUE(hasHotSpot);
  EXPECT_EQ(systemId, 0) << "the resource library's FOCUS2";
  ASSERT_NE(before, nullptr) << "FOCUS at rest";
  EXPECT_NE(heldImage, before) << "FOCUS1 while held";
  EXPECT_EQ(restImage, before);
}

TEST_F(WindowPicker, TheFlashOutlinesTheWindowFromTheScreensCornerAndGoesAgain) {
  MoveWindow(program_, -5, -5, 105, 105, FALSE);
  std::vector<COLORREF> shown, erased, inside;
  Pick([&](HWND d) {
    HWND icon = GetDlgItem(d, CScreenSpyDialog::kIcon);
    SendMessageW(icon, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SetCursorPos(50, 50);
    Pass(CSpyIcon::kFlashEveryMs);
    shown = {ScreenPixel(0, 0), ScreenPixel(1, 50), ScreenPixel(50, 99), ScreenPixel(100, 50)};
    inside = {ScreenPixel(3, 50), ScreenPixel(50, 50)};
    Pass(CSpyIcon::kFlashShownMs);
    erased = {ScreenPixel(0, 0), ScreenPixel(1, 50), ScreenPixel(50, 99), ScreenPixel(100, 50)};
    SendMessageW(icon, WM_LBUTTONUP, 0, 0);
  }, IDCANCEL, nullptr);
  const COLORREF overProgram = RGB(~(125 ^ GetRValue(kProgramColour)) & 0xFF, ~(0 ^ GetGValue(kProgramColour)) & 0xFF,
                                   ~(125 ^ GetBValue(kProgramColour)) & 0xFF);
  const COLORREF overDesktop = RGB(~(125 ^ GetRValue(kDesktop)) & 0xFF, ~(0 ^ GetGValue(kDesktop)) & 0xFF,
                                   ~(125 ^ GetBValue(kDesktop)) & 0xFF);
  EXPECT_EQ(shown, (std::vector<COLORREF>{overProgram, overProgram, overProgram, overDesktop}))
      << "the 3-pixel outline from (0, 0) to the window's right and bottom edges";
  EXPECT_EQ(inside, (std::vector<COLORREF>(2, kProgramColour))) << "the inside stays";
  EXPECT_EQ(erased, (std::vector<COLORREF>{kProgramColour, kProgramColour, kProgramColour, kDesktop}));
}

// The fixture's windows on an X screen of the test's own that holds them all, beside another
// program's window at (700, 300, 900, 450); the screen read over a connection of the test's own.
// What the flash's pen makes of a pixel.
COLORREF NotXorFlash(COLORREF c) {
  return RGB(~(125 ^ GetRValue(c)) & 0xFF, ~(0 ^ GetGValue(c)) & 0xFF, ~(125 ^ GetBValue(c)) & 0xFF);
}

class WindowPickerOnXScreen : public WindowPicker {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why, "1600x900x24")) GTEST_SKIP() << "no virtual screen: " << why;
    x_ = XOpenDisplay(nullptr);
    ASSERT_TRUE(x_);
    WindowPicker::SetUp();
    other_ = std::make_unique<TestEnv::OtherProgram>(700, 300, 200, 150, "12ab56", "Notes elsewhere");
    ASSERT_TRUE(other_->Shown());
  }
  void TearDown() override {
    other_.reset();
    if (x_) XCloseDisplay(x_);
    if (core_) WindowPicker::TearDown();
  }

  // The root's pixels at these points, as COLORREFs.
  std::vector<COLORREF> RootPixels(const std::vector<POINT>& points) {
    std::vector<COLORREF> colours;
    for (const POINT& p : points) {
      XImage* image = XGetImage(x_, DefaultRootWindow(x_), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
      const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
      if (image) XDestroyImage(image);
      colours.push_back(RGB(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff));
    }
    return colours;
  }

  Display* x_ = nullptr;
  std::unique_ptr<TestEnv::OtherProgram> other_;
};

TEST_F(WindowPickerOnXScreen, AnotherProgramsWindowIsOutlinedOnTheScreenAndPickedWithItsTitle) {
  const COLORREF other = RGB(0x12, 0xab, 0x56);
  // The outline's pixels (a 3-pixel pen over the rectangle's edges) and points beside it.
  const std::vector<POINT> edges{{699, 375}, {701, 375}, {899, 375}, {800, 299}, {800, 450}};
  const std::vector<POINT> beside{{703, 375}, {800, 375}, {696, 375}};
  std::vector<COLORREF> before, shown, besideBefore, untouched, erased;
  HWND picked = nullptr;
  std::wstring title;
  EXPECT_TRUE(Pick([&](HWND d) {
    HWND icon = GetDlgItem(d, CScreenSpyDialog::kIcon);
    SendMessageW(icon, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SetCursorPos(800, 375);
    before = RootPixels(edges);
    besideBefore = RootPixels(beside);
    Pass(CSpyIcon::kFlashEveryMs);
    shown = RootPixels(edges);
    untouched = RootPixels(beside);
    Pass(CSpyIcon::kFlashShownMs);
    erased = RootPixels(edges);
    SendMessageW(icon, WM_LBUTTONUP, 0, 0);
    title = TitleBox(d);
  }, IDOK, &picked));
  ASSERT_EQ(before.size(), edges.size());
  EXPECT_EQ(before[1], other);
  std::vector<COLORREF> expected;
  for (COLORREF c : before) expected.push_back(NotXorFlash(c));
  EXPECT_EQ(shown, expected) << "the outline on the real screen, over the window and beside it";
  EXPECT_EQ(besideBefore[0], other);
  EXPECT_EQ(untouched, besideBefore) << "beside it nothing changes";
  EXPECT_EQ(erased, before) << "and it goes again";
  wchar_t name[64] = {};
  GetWindowTextW(picked, name, 64);
  EXPECT_STREQ(name, L"Notes elsewhere") << "its top-level window picked";
  EXPECT_EQ(title, L"Notes elsewhere") << "with its title shown";
}

}  // namespace

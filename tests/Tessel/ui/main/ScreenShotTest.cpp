// The screenshot cutter over a screen picture of the test's own: its zones, the drag, resize and
// move rules, Escape, the hint panel that flees the pointer, what it draws, and the JPEG it hands
// to the asking frame.
#include <gtest/gtest.h>

#include <dirent.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/LibResource.h"
#include "Common/Paths.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/main/ScreenShot.h"
#include "support/DcPixel.h"
#include "support/TestSupport.h"

namespace {

const COLORREF kLeft = RGB(200, 40, 40);
const COLORREF kRight = RGB(30, 90, 200);
const COLORREF kOutline = RGB(87, 133, 52);

// The screen: red left of x = 400, blue from there on.
void InstallScreen() {
  const int width = 800, height = 600;
  std::vector<DWORD> bits(width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = x < 400 ? kLeft : kRight;
      bits[y * width + x] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
    }
  }
  HBITMAP picture = CreateBitmap(width, height, 1, 32, bits.data());
  Platform::SetDesktopPicture(picture);
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
}

struct Seen {
  UINT message;
  bool toolExists;
  std::wstring path, name;
};
std::vector<Seen>* g_seen = nullptr;
HWND* g_tool = nullptr;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_seen && (message == 4011 || message == 4016 || message == UI::ImageFileT<UI::UiData>::kType)) {
    Seen seen{message, g_tool && IsWindow(*g_tool), L"", L""};
    if (const auto* image = dynamic_cast<const UI::ImageFileT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam))) {
      seen.path = image->path;
      seen.name = image->name;
    }
    g_seen->push_back(seen);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
  }
  return names;
}

class ScreenShotTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    WNDCLASSW info{};
    info.lpfnWndProc = FrameProc;
    info.lpszClassName = L"ShotTestFrame";
    RegisterClassW(&info);
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }

  void SetUp() override {
    InstallScreen();
    core_ = Tessel::Instance()->Create();
    ASSERT_TRUE(core_);
    frame_ = CreateWindowW(L"ShotTestFrame", L"Chat", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    g_seen = &seen_;
    g_tool = &window_;
    tool_ = new CScreenShot;
    window_ = tool_->Create(frame_);
    ASSERT_TRUE(window_);
    Pump();
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    Pump();
    g_seen = nullptr;
    g_tool = nullptr;
    DestroyWindow(frame_);
    if (IsWindow(core_)) DestroyWindow(core_);
    Pump();
    Platform::SetDesktopPicture(nullptr);
  }

  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
  }

  void Mouse(UINT message, int x, int y) { SendMessageW(window_, message, 0, MAKELPARAM(x, y)); }
  void Select(int left, int top, int right, int bottom) {
    Mouse(WM_LBUTTONDOWN, left, top);
    Mouse(WM_MOUSEMOVE, right, bottom);
    Mouse(WM_LBUTTONUP, right, bottom);
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    Mouse(WM_MOUSEMOVE, fromX, fromY);  // the zone is taken with the button up
    Mouse(WM_LBUTTONDOWN, fromX, fromY);
    Mouse(WM_MOUSEMOVE, toX, toY);
    Mouse(WM_LBUTTONUP, toX, toY);
  }
  void Key(WPARAM key) { SendMessageW(window_, WM_KEYDOWN, key, 0); }

  size_t Count(UINT message) const {
    size_t n = 0;
    for (const Seen& s : seen_) n += s.message == message;
    return n;
  }

  HWND core_ = nullptr;
  HWND frame_ = nullptr;
  HWND window_ = nullptr;
  CScreenShot* tool_ = nullptr;
  std::vector<Seen> seen_;
};

TEST_F(ScreenShotTool, CoversTheScreenAfterTheFrameStepsAside) {
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_[0].message, 4011u);
  EXPECT_FALSE(seen_[0].toolExists) << "the frame hides before the picture is taken";
  RECT rect{};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(tool_->GetState(), CScreenShot::kNone);
}

TEST_F(ScreenShotTool, ZonesOfASelection) {
  Select(100, 100, 200, 200);
  ASSERT_EQ(tool_->GetState(), CScreenShot::kSelected);
  const struct {
    int x, y, zone;
  } cases[] = {
      {100, 100, 1}, {150, 101, 2}, {200, 200, 8}, {100, 150, 4}, {200, 150, 5}, {200, 100, 3}, {100, 200, 6},
      {150, 200, 7}, {120, 102, 9}, {150, 150, 0}, {50, 50, 0},   {97, 120, 9},  {96, 120, 0},  {203, 120, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tool_->HitTest(c.x, c.y), c.zone) << c.x << ", " << c.y;
}

TEST_F(ScreenShotTool, AThinSelectionMovesFromAnyPointNearItThatIsNoHandle) {
  Select(100, 100, 106, 200);
  for (POINT p : {POINT{103, 120}, POINT{98, 130}, POINT{108, 170}}) {
    EXPECT_EQ(tool_->HitTest(p.x, p.y), CScreenShot::kMove) << p.x << ", " << p.y;
  }
  EXPECT_EQ(tool_->HitTest(110, 130), 0);
  Drag(103, 120, 153, 130);
  const RECT moved = tool_->GetSelectRect();
  EXPECT_EQ(moved.left, 150);
  EXPECT_EQ(moved.top, 110);
  EXPECT_EQ(moved.right, 156);
  EXPECT_EQ(moved.bottom, 210);
}

TEST_F(ScreenShotTool, AnEdgeNeverCrossesTheOppositeOne) {
  Select(100, 100, 200, 200);
  Mouse(WM_MOUSEMOVE, 100, 150);
  Mouse(WM_LBUTTONDOWN, 100, 150);
  Mouse(WM_MOUSEMOVE, 180, 150);
  Mouse(WM_MOUSEMOVE, 250, 150);  // past the right edge
  Mouse(WM_LBUTTONUP, 250, 150);
  RECT s = tool_->GetSelectRect();
  EXPECT_EQ(s.left, 180) << "where it was last left of the right edge";
  EXPECT_EQ(s.right, 200);
  Drag(200, 200, 150, 150);  // the bottom right handle: up to 150, but not left of 180
  s = tool_->GetSelectRect();
  EXPECT_EQ(s.right, 200);
  EXPECT_EQ(s.bottom, 150);
}

TEST_F(ScreenShotTool, EscapeClearsTheSelectionThenClosesWithoutAPicture) {
  Select(100, 100, 200, 200);
  Key(VK_ESCAPE);
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_EQ(tool_->GetState(), CScreenShot::kNone);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(Count(4016), 1u) << "the frame comes back";
  EXPECT_EQ(Count(UI::ImageFileT<UI::UiData>::kType), 0u);
}

TEST_F(ScreenShotTool, TheRightButtonCancelsLikeEscape) {
  Select(100, 100, 200, 200);
  Mouse(WM_RBUTTONDOWN, 10, 10);
  EXPECT_EQ(tool_->GetState(), CScreenShot::kNone);
  Mouse(WM_RBUTTONDOWN, 10, 10);
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(ScreenShotTool, TheHintPanelFleesThePointer) {
  const RECT a = tool_->GetPanelRect();
  EXPECT_EQ(a.left, 5);
  EXPECT_EQ(a.top, 5);
  Mouse(WM_MOUSEMOVE, 20, 20);
  const RECT b = tool_->GetPanelRect();
  EXPECT_EQ(b.right, GetSystemMetrics(SM_CXSCREEN) - 5);
  EXPECT_EQ(b.top, 5);
  Mouse(WM_MOUSEMOVE, 600, 300);
  EXPECT_EQ(tool_->GetPanelRect().left, b.left) << "elsewhere it stays";
  Mouse(WM_MOUSEMOVE, b.left + 10, 20);
  EXPECT_EQ(tool_->GetPanelRect().left, 5);
}

TEST_F(ScreenShotTool, ShowsTheSizingCursorOverThePictureOnly) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  SetCursor(arrow);
  EXPECT_FALSE(SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_TRUE(SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  POINT hot{};
  ASSERT_TRUE(Platform::CursorHotSpot(GetCursor(), &hot)) << "the resource library's SIZING cursor";
  EXPECT_EQ(Platform::SystemCursorId(GetCursor()), 0);
  EXPECT_EQ(hot.x, 16);
  DestroyWindow(window_);
  EXPECT_EQ(GetCursor(), nullptr) << "the tool's cursor goes with it";
  SetCursor(arrow);
}

TEST_F(ScreenShotTool, DrawsTheOutlineAndHandlesOverTheFrozenScreen) {
  Select(300, 300, 500, 400);
  HDC dc = GetWindowDC(window_);
  auto at = [&](int x, int y) { return DcPixel(dc, x, y); };
  const struct {
    int x, y;
    COLORREF colour;
    const char* what;
  } cases[] = {
      {350, 300, kOutline, "the top edge"},   {500, 350, kOutline, "the right edge"},
      {298, 298, kOutline, "a corner handle"}, {401, 401, kOutline, "the bottom handle"},
      {350, 350, kLeft, "inside: the screen"}, {450, 350, kRight, "inside: the screen"},
      {350, 296, kLeft, "above the handle"},
      {11, 6, RGB(0x2a, 0x52, 0x81), "the hint panel's picture, tiled from the panel's corner"},
      {10, 6, RGB(0x23, 0x46, 0x6f), "its ground"},
      {19, 6, RGB(0x2a, 0x52, 0x81), "the next tile"},
      {5, 30, RGB(51, 153, 204), "the panel's border"},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.what << " at " << c.x << ", " << c.y;
  ReleaseDC(window_, dc);
}

TEST_F(ScreenShotTool, ADoubleClickInsideHandsTheFrameAJpegOfTheSelection) {
  Select(380, 100, 420, 130);  // half red, half blue
  Mouse(WM_LBUTTONDBLCLK, 390, 110);
  Pump();
  EXPECT_FALSE(IsWindow(window_));
  std::vector<Seen> images;
  for (const Seen& s : seen_) {
    if (s.message == UI::ImageFileT<UI::UiData>::kType) images.push_back(s);
  }
  ASSERT_EQ(images.size(), 1u);
  const std::string path = Platform::WideToUtf8(images[0].path);
  EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
  EXPECT_EQ(images[0].name, GetFileNameFromPath(images[0].path.c_str()));
  EXPECT_EQ(Platform::WideToUtf8(images[0].name), path.substr(path.rfind('/') + 1));

  GdkPixbuf* jpeg = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(jpeg), 40);
  EXPECT_EQ(gdk_pixbuf_get_height(jpeg), 30);
  auto near = [&](int x, int y, COLORREF c) {
    const guchar* p = gdk_pixbuf_get_pixels(jpeg) + y * gdk_pixbuf_get_rowstride(jpeg) + x * gdk_pixbuf_get_n_channels(jpeg);
    return abs(p[0] - GetRValue(c)) < 24 && abs(p[1] - GetGValue(c)) < 24 && abs(p[2] - GetBValue(c)) < 24;
  };
  EXPECT_TRUE(near(5, 15, kLeft));
  EXPECT_TRUE(near(35, 15, kRight));
  g_object_unref(jpeg);

  const std::string folder = path.substr(0, path.rfind('/'));
  for (const std::string& name : FilesIn(folder)) {
    EXPECT_NE(name.substr(name.size() - 4), ".bmp") << "no copy of the screen left behind: " << name;
  }
}

TEST_F(ScreenShotTool, ADoubleClickOutsideTheSelectionSavesNothing) {
  Select(100, 100, 200, 200);
  Mouse(WM_LBUTTONDBLCLK, 300, 300);
  Pump();
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_EQ(Count(UI::ImageFileT<UI::UiData>::kType), 0u);
}

}  // namespace

// The chat's screenshot button on a screen of the test's own: the cutter opens for the chat
// window, the frozen screen holds none of that window, and the cut picture goes out from the
// conversation as a JPEG image message.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "ChatFixture.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace ChatTest {
namespace {

using htmlayout::dom::element;

// The brightest channel of any pixel of a JPEG file; -1 when it cannot be read.
int BrightestChannel(const std::string& path, int* width, int* height) {
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (!picture) return -1;
  *width = gdk_pixbuf_get_width(picture);
  *height = gdk_pixbuf_get_height(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture), stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  int brightest = 0;
  for (int y = 0; y < *height; ++y) {
    for (int x = 0; x < *width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      brightest = std::max({brightest, int(p[0]), int(p[1]), int(p[2])});
    }
  }
  g_object_unref(picture);
  return brightest;
}

std::vector<std::string> Jpegs(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".jpg" && entry.file_size() > 0) found.push_back(entry.path().string());
  }
  return found;
}

// The X screen's pixel now, read over a connection of the test's own, 0xRRGGBB.
unsigned long ScreenPixel(int x, int y) {
  Display* x11 = XOpenDisplay(nullptr);
  if (!x11) return 0;
  XImage* image = XGetImage(x11, DefaultRootWindow(x11), x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
  if (image) XDestroyImage(image);
  XCloseDisplay(x11);
  return pixel;
}

// Runs the message loop, the display's with it, until `done` holds; the real-time bound only keeps
// a broken test from hanging.
bool LoopUntil(const std::function<bool()>& done) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  const DWORD start = GetTickCount();
  MSG msg{};
  while (!done() && GetTickCount() - start < 20000) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) break;
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  return done();
}

class ChatScreenshot : public ChatFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
    ChatFixture::SetUp();
  }
};

TEST_F(ChatScreenshot, TheButtonCutsAPictureWithoutTheChatWindowAndSendsItFromTheConversation) {
  HWND frame = Open(kAnn);
  ASSERT_TRUE(frame);
  // The chat window alone on the screen (the client's main window would show beside it).
  for (int kind : {FrameKind::kMain, FrameKind::kLogin}) {
    if (HWND other = core_->QueryFrame(kind, 0, 0, nullptr)) ShowWindow(other, SW_HIDE);
  }
  MoveWindow(frame, 40, 40, 540, 520, TRUE);
  // The screen beside the window is the bare X screen's black; the window paints over it.
  ASSERT_TRUE(LoopUntil([] { return ScreenPixel(300, 300) != 0; })) << "the chat window never showed";
  const std::string folder = Platform::WideToUtf8(GetTempFolder(L"screenshots"));
  const size_t before = Jpegs(folder).size();

  HWND control = ControlWindow(frame);
  element button = element::root_element(control).find_first("[id='CMD_SNAPSHOT']");
  ASSERT_TRUE(button.is_valid());
  const RECT box = button.get_location(ROOT_RELATIVE | BORDER_BOX);
  const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessageW(control, WM_MOUSEMOVE, 0, at);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(control, WM_LBUTTONUP, 0, at);
  HWND tool = nullptr;
  ASSERT_TRUE(LoopUntil([&] { return (tool = FindWindowW(L"SCREEN_SHOT_WND", nullptr)) != nullptr; }));
  EXPECT_FALSE(IsWindowVisible(frame));

  // A selection over where the chat window was, and a double click inside it.
  SendMessageW(tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(tool, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(600, 580));
  SendMessageW(tool, WM_LBUTTONUP, 0, MAKELPARAM(600, 580));
  SendMessageW(tool, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 300));
  ASSERT_TRUE(LoopUntil([&] { return !IsWindow(tool) && IsWindowVisible(frame); }));

  // The conversation shows the picture it sends, and the picture is the bare screen.
  ASSERT_TRUE(LoopUntil([&] {
    return element::root_element(control).find_first("[id='message'] .image").is_valid();
  }));
  const std::vector<std::string> pictures = Jpegs(folder);
  ASSERT_EQ(pictures.size(), before + 1);
  int width = 0, height = 0;
  const int brightest = BrightestChannel(pictures.back(), &width, &height);
  EXPECT_EQ(width, 580);
  EXPECT_EQ(height, 560);
  EXPECT_GE(brightest, 0) << "not a JPEG";
  EXPECT_LT(brightest, 48) << "the frozen screen shows the chat window";
}

}  // namespace
}  // namespace ChatTest

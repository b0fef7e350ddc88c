// The display backend under the test process's own X screen: windows shown on it, real X input
// events turned into window messages and element events, and the message loop waiting in GLib.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "HtmlTestHost.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

struct Seen {
  UINT message;
  HWND window;
  WPARAM wParam;
};

class DisplayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  }

  // Runs the message loop until `done` holds (checked every few milliseconds of a timer); true
  // when it did. The real-time bound only keeps a broken test from hanging.
  bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    const DWORD start = GetTickCount();
    MSG msg{};
    while (!done() && GetTickCount() - start < static_cast<DWORD>(limitMs)) {
      if (!GetMessageW(&msg, nullptr, 0, 0)) break;
      if (msg.message != WM_TIMER) seen.push_back({msg.message, msg.hwnd, msg.wParam});
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
    return done();
  }

  bool Saw(UINT message, WPARAM wParam) const {
    for (const Seen& s : seen) {
      if (s.message == message && s.wParam == wParam) return true;
    }
    return false;
  }

  // Shows the test page in a top-level window at a known place of the screen.
  void ShowPage(HtmlTestHost& host) {
    static const char page[] = R"HTML(<html><head><style>
      body { background-color: rgb(250, 200, 40); height: 150px; }
      #BTN_OK { margin: 30px; padding: 10px 30px; background-color: rgb(40, 90, 200); color: white; }
    </style></head><body><button id="BTN_OK">OK</button></body></html>)HTML";
    ASSERT_TRUE(HTMLayoutLoadHtml(host.window, reinterpret_cast<const BYTE*>(page), sizeof page - 1));
    SetWindowTextW(host.window, L"Display test");
    MoveWindow(host.window, kLeft, kTop, 240, 150, TRUE);
    ShowWindow(host.window, SW_SHOW);
    ASSERT_TRUE(Platform::HasDisplay());
  }

  // The GTK window that shows our window (found by its title) and its drawing area.
  static GtkWidget* Native(const char* title) {
    GList* all = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = all; it; it = it->next) {
      const char* t = gtk_window_get_title(GTK_WINDOW(it->data));
      if (t && std::string(t) == title) found = GTK_WIDGET(it->data);
    }
    g_list_free(all);
    return found;
  }
  static GdkWindow* Surface(GtkWidget* native) {
    return gtk_widget_get_window(gtk_bin_get_child(GTK_BIN(native)));
  }

  // A pixel of the whole screen, as the X server has it.
  static bool ScreenPixel(int x, int y, guchar rgb[3], const std::string& saveAs = "") {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, 640, 480);
    if (!shot) return false;
    if (!saveAs.empty()) gdk_pixbuf_save(shot, saveAs.c_str(), "png", nullptr, nullptr);
    const guchar* p = gdk_pixbuf_read_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
    rgb[0] = p[0];
    rgb[1] = p[1];
    rgb[2] = p[2];
    g_object_unref(shot);
    return true;
  }

  static bool ScreenShows(int x, int y, int r, int g, int b, const std::string& saveAs = "") {
    guchar rgb[3];
    return ScreenPixel(x, y, rgb, saveAs) && std::abs(rgb[0] - r) < 16 && std::abs(rgb[1] - g) < 16 && std::abs(rgb[2] - b) < 16;
  }

  static constexpr int kLeft = 100;
  static constexpr int kTop = 80;
  std::vector<Seen> seen;
};

TEST_F(DisplayScreen, AShownWindowAppearsOnTheScreen) {
  HtmlTestHost host;
  ShowPage(host);
  ASSERT_NE(Native("Display test"), nullptr);
  const std::string shot = TestEnv::Root() + "/screen.png";
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(kLeft + 5, kTop + 5, 250, 200, 40); }))
      << "the page's background at the window's place";
  const RECT button = host.ById("BTN_OK").get_location(ROOT_RELATIVE | BORDER_BOX);
  EXPECT_TRUE(ScreenShows(kLeft + button.left + 4, kTop + button.top + 4, 40, 90, 200, shot)) << "the button, see " << shot;
  EXPECT_TRUE(ScreenShows(kLeft - 5, kTop + 5, 0, 0, 0)) << "the screen beside the window";

  // A change the code makes to the page shows without the code asking for a repaint.
  host.Root().find_first("body").set_style_attribute("background-color", L"rgb(200, 30, 160)");
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(kLeft + 5, kTop + 5, 200, 30, 160); }));

  ShowWindow(host.window, SW_HIDE);
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(kLeft + 5, kTop + 5, 0, 0, 0); })) << "a hidden window leaves the screen";
}

TEST_F(DisplayScreen, AClickAtAnElementArrivesAsItsButtonClick) {
  HtmlTestHost host;
  ShowPage(host);
  ASSERT_TRUE(PumpUntil([&] { return ScreenShows(kLeft + 5, kTop + 5, 250, 200, 40); }));
  const RECT button = host.ById("BTN_OK").get_location(ROOT_RELATIVE | BORDER_BOX);
  GdkWindow* surface = Surface(Native("Display test"));
  const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
  ASSERT_TRUE(gdk_test_simulate_button(surface, x, y, 1, GdkModifierType(0), GDK_BUTTON_PRESS));
  ASSERT_TRUE(gdk_test_simulate_button(surface, x, y, 1, GdkModifierType(0), GDK_BUTTON_RELEASE));
  EXPECT_TRUE(PumpUntil([&] { return !host.EventsOf(BUTTON_CLICK).empty(); }));
  ASSERT_EQ(host.EventsOf(BUTTON_CLICK).size(), 1u);
  EXPECT_EQ(host.EventsOf(BUTTON_CLICK)[0].target, L"BTN_OK");
  EXPECT_TRUE(Saw(WM_LBUTTONDOWN, MK_LBUTTON));
  EXPECT_TRUE(Saw(WM_LBUTTONUP, 0));

  // Beside the button the page takes the click, but no button does.
  ASSERT_TRUE(gdk_test_simulate_button(surface, 5, 5, 1, GdkModifierType(0), GDK_BUTTON_PRESS));
  ASSERT_TRUE(gdk_test_simulate_button(surface, 5, 5, 1, GdkModifierType(0), GDK_BUTTON_RELEASE));
  seen.clear();
  EXPECT_TRUE(PumpUntil([&] { return Saw(WM_LBUTTONUP, 0); }));
  EXPECT_EQ(host.EventsOf(BUTTON_CLICK).size(), 1u);
}

TEST_F(DisplayScreen, AKeyPressArrivesAsKeyDownAndItsCharacter) {
  HtmlTestHost host;
  ShowPage(host);
  GtkWidget* native = Native("Display test");
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(native) != FALSE; }));
  ASSERT_TRUE(gdk_test_simulate_key(gtk_widget_get_window(native), -1, -1, GDK_KEY_a, GdkModifierType(0), GDK_KEY_PRESS));
  ASSERT_TRUE(gdk_test_simulate_key(gtk_widget_get_window(native), -1, -1, GDK_KEY_a, GdkModifierType(0), GDK_KEY_RELEASE));
  EXPECT_TRUE(PumpUntil([&] { return Saw(WM_KEYUP, 'A'); }));
  EXPECT_TRUE(Saw(WM_KEYDOWN, 'A'));
  EXPECT_TRUE(Saw(WM_CHAR, 'a'));
  int chars = 0;
  for (const Seen& s : seen) chars += s.message == WM_CHAR ? 1 : 0;
  EXPECT_EQ(chars, 1) << "the keyboard's character only, none made up by TranslateMessage";
  for (const Seen& s : seen) {
    if (s.message == WM_KEYDOWN) {
      EXPECT_EQ(s.window, host.window);
    }
  }
}

// The loop waits in GLib with nothing to wake it but a post: no timer, no input, no painting.
TEST_F(DisplayScreen, AMessagePostedFromAnotherThreadWakesTheWaitingLoop) {
  HtmlTestHost host;
  ShowPage(host);
  GtkWidget* native = Native("Display test");
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(native) && ScreenShows(kLeft + 5, kTop + 5, 250, 200, 40); }));
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

  std::atomic<bool> watchdogFired{false};
  const guint watchdog = g_timeout_add(
      20000,
      [](gpointer fired) -> gboolean {
        *static_cast<std::atomic<bool>*>(fired) = true;
        PostQuitMessage(1);
        return G_SOURCE_REMOVE;
      },
      &watchdogFired);
  std::thread poster([&] {
    TestEnv::WaitFor([] { return Platform::DisplayIsWaiting(); });
    PostMessageW(host.window, WM_APP + 7, 7, 0);
  });
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  poster.join();
  if (!watchdogFired) g_source_remove(watchdog);
  EXPECT_TRUE(got);
  EXPECT_EQ(msg.message, WM_APP + 7);
  EXPECT_EQ(msg.hwnd, host.window);
  EXPECT_FALSE(watchdogFired) << "only the watchdog ended the wait";
}

// Without a screen (no DISPLAY) the same calls keep everything headless. It needs a process that
// never opened the display, as CTest gives each case.
TEST(DisplayHeadless, WithoutAScreenWindowsStayHeadlessAndStillRender) {
  HtmlTestHost host;
  static const char page[] = "<html><body style='background-color: rgb(0, 128, 0)'>x</body></html>";
  ASSERT_TRUE(HTMLayoutLoadHtml(host.window, reinterpret_cast<const BYTE*>(page), sizeof page - 1));
  ShowWindow(host.window, SW_SHOW);
  EXPECT_FALSE(Platform::HasDisplay());
  EXPECT_TRUE(IsWindowVisible(host.window));
  PostMessageW(host.window, WM_APP, 0, 0);
  MSG msg{};
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_APP);
  EXPECT_TRUE(Platform::RenderWindowToPng(host.window, Platform::Utf8ToWide(TestEnv::Root() + "/headless.png")));
}

}  // namespace

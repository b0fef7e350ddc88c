// The media-player plug-in on the platform's player, with clips made by ffmpeg and served by the
// loopback HTTP server, on the manual clock: the presenter's page info, a follower applying it,
// page info that changes nothing, and a machine without a player.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/media/MediaPlayer.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_player/KivoShare_Player.h"
#include "servers/http/HttpTestServer.h"
#include "support/MediaClips.h"
#include "support/TestSupport.h"

namespace {

using Platform::MediaPlayer;

struct Recorder : KivoShare_Player::Handler {
  void OnStateChanged(int state, double position) override { states.emplace_back(state, position); }
  void OnPageClosing() override { ++closing; }
  void OnPageAction(const char* text, int length) override { infos.emplace_back(text, static_cast<size_t>(length)); }
  std::vector<std::pair<int, double>> states;
  std::vector<std::string> infos;
  int closing = 0;
};

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// A member's plug-in with its page in a window of its own.
struct Member {
  explicit Member(ULONG self) : self(self) { plugin.SetHandler(&seen); }
  ~Member() {
    plugin.ClosePage(0);
    if (parent) DestroyWindow(parent);
  }
  HWND Parent() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &PlainProc;
    windowClass.lpszClassName = L"PlayerPluginTest.Parent";
    RegisterClassW(&windowClass);
    parent = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 480, 320, nullptr, nullptr,
                             nullptr, nullptr);
    return parent;
  }
  // Page 7 of creator 2 while member 2 presents.
  HWND Create(const std::wstring& localPath = std::wstring(), const std::wstring& url = std::wstring()) {
    plugin.SetHost(2);
    LONG_PTR window = 0;
    if (localPath.empty() && url.empty()) {
      plugin.CreatePage(Parent(), 7, 9, self, 2, &window);
    } else {
      plugin.CreatePage(Parent(), 7, 9, self, 2, localPath.c_str(), url.c_str(), &window);
    }
    return reinterpret_cast<HWND>(window);
  }
  std::string Info() {
    char* text = nullptr;
    const UINT length = plugin.AllocPageInfo(&text);
    std::string copy = text ? text : "";
    EXPECT_EQ(length, copy.size() + 1);
    plugin.FreePageInfo(text);
    return copy;
  }

  ULONG self;
  KivoShare_Player plugin;
  Recorder seen;
  HWND parent = nullptr;
};

// The grey in the middle of what the page window shows (the player's picture fills it).
int Grey(HWND page) {
  RECT client{};
  GetClientRect(page, &client);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.right, client.bottom);
  cairo_t* cr = cairo_create(surface);
  Platform::PaintWindow(page, cr);
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) +
                             static_cast<size_t>(client.bottom / 2) * cairo_image_surface_get_stride(surface);
  const int green = row[(client.right / 2) * 4 + 1];
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return green;
}

std::string PageInfo(const std::string& url, double position, int action, int type = 9, int id = 7) {
  char number[32];
  std::snprintf(number, sizeof number, "%g", position);
  return "<page id=\"" + std::to_string(id) + "\" type=\"" + std::to_string(type) +
         "\" creator=\"2\" status=\"1\"><content url=\"" + url + "\" current_position=\"" + number +
         "\" action=\"" + std::to_string(action) + "\" /></page>";
}

class PlayerPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    shortClip_ = TestEnv::MediaClip();
    longClip_ = TestEnv::MediaClip(TestEnv::ClipKind{30, 10, false});
    ASSERT_FALSE(shortClip_.empty() || longClip_.empty()) << "ffmpeg made no clip";
    server_.ServeFolder(shortClip_.substr(0, shortClip_.rfind('/')));
  }
  void TearDown() override { unsetenv("TESSEL_MEDIAPLAYER"); }
  std::string Served(const std::string& path) const { return server_.Url(path.substr(path.rfind('/'))); }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void Run(uint64_t ms) {
    for (uint64_t done = 0; done < ms; done += 50) {
      clock_.Advance(50);
      Pump();
    }
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock installed_{clock_};
  TestHttp::Server server_;
  std::string shortClip_, longClip_;
};

TEST_F(PlayerPlugin, ThePresentersInfoHoldsWholeSecondsAndAFollowerSeeksThereWithoutPlaying) {
  Member teacher(2);
  const HWND page = teacher.Create(Platform::Utf8ToWide(longClip_), L"u");
  ASSERT_TRUE(page);
  Pump();
  ASSERT_FALSE(teacher.seen.infos.empty()) << "the presenter's page tells the others when it is ready";
  EXPECT_EQ(teacher.seen.infos.back(),
            "<page id=\"7\" type=\"9\" creator=\"2\" status=\"1\"><content url=\"u\" current_position=\"0\" "
            "action=\"-1\" /></page>");
  teacher.plugin.Play(nullptr);
  Run(12900);
  EXPECT_NEAR(teacher.plugin.GetPosition(), 12.9, 0.001);
  const std::string info = teacher.Info();
  EXPECT_EQ(info,
            "<page id=\"7\" type=\"9\" creator=\"2\" status=\"1\"><content url=\"u\" current_position=\"12\" "
            "action=\"-1\" /></page>");
  EXPECT_TRUE(teacher.plugin.IsPlay()) << "printing the info changes nothing of the player";

  Member pupil(3);
  const HWND seen = pupil.Create();
  ASSERT_TRUE(seen);
  MoveWindow(seen, 0, 0, 320, 240, TRUE);
  Pump();
  std::string served = info;
  served.replace(served.find("\"u\""), 3, "\"" + Served(longClip_) + "\"");
  pupil.plugin.ParsePageInfo(served.c_str());
  Pump();
  EXPECT_EQ(pupil.plugin.GetPosition(), 12.0);
  EXPECT_NEAR(pupil.plugin.GetDuration(), 30.0, 0.05);
  EXPECT_FALSE(pupil.plugin.IsPlay());
  EXPECT_NEAR(Grey(seen), TestEnv::ClipGrey(12), 4);
  EXPECT_TRUE(pupil.seen.infos.empty()) << "a follower's page sends nothing when it is ready";
}

TEST_F(PlayerPlugin, InfoReceivedBeforeThePlayerIsAppliedInOrderOnceItIsReady) {
  Member pupil(3);
  const std::string url = Served(longClip_);
  pupil.plugin.ParsePageInfo(PageInfo(url, 20, 2).c_str());
  pupil.plugin.ParsePageInfo(PageInfo(url, 5, -1).c_str());
  const HWND page = pupil.Create();
  ASSERT_TRUE(page);
  MoveWindow(page, 0, 0, 320, 240, TRUE);
  EXPECT_EQ(pupil.plugin.GetDuration(), 0.0) << "applied on the ready message, not before";
  Pump();
  ASSERT_FALSE(pupil.seen.states.empty());
  EXPECT_EQ(pupil.seen.states.front(), std::make_pair(0, 0.0));
  // Applied the other way round, the page would stand at 20.
  EXPECT_EQ(pupil.plugin.GetPosition(), 5.0);
  EXPECT_NEAR(Grey(page), TestEnv::ClipGrey(5), 4);
  EXPECT_TRUE(pupil.plugin.IsStop()) << "the second text loads the medium again, which stops it";
}

TEST_F(PlayerPlugin, TheActionDecidesWhatThePlayerDoesAtThePosition) {
  struct Case {
    int action;
    bool playing, paused, stopped;
    double position;
  } const cases[] = {
      {-1, false, false, true, 4},  // loaded, which stops; no call of its own
      {3, false, false, true, 4},
      {0, false, false, true, 0},
      {1, true, false, false, 4},
      {4, true, false, false, 4},
      {2, false, true, false, 4},
  };
  Member pupil(3);
  ASSERT_TRUE(pupil.Create());
  Pump();
  for (const Case& c : cases) {
    pupil.plugin.ParsePageInfo(PageInfo(Served(shortClip_), 4, c.action).c_str());
    Pump();
    EXPECT_EQ(pupil.plugin.IsPlay(), c.playing) << c.action;
    EXPECT_EQ(pupil.plugin.IsPause(), c.paused) << c.action;
    EXPECT_EQ(pupil.plugin.IsStop(), c.stopped) << c.action;
    EXPECT_EQ(pupil.plugin.GetPosition(), c.position) << c.action;
  }
}

TEST_F(PlayerPlugin, InfoOfAnotherPageOrWithoutItsKeysOrOpeningNoWebAddressChangesNothing) {
  const std::string url = Served(shortClip_);
  const std::string cases[] = {
      PageInfo(url, 8, 1, 5),
      PageInfo(url, 8, 1, 9, 8),
      "<page id=\"7\" type=\"9\" creator=\"2\" status=\"1\"><content url=\"" + url + "\" action=\"1\" /></page>",
      "<page id=\"7\" type=\"9\" creator=\"2\" status=\"1\"><content url=\"" + url +
          "\" current_position=\"8\" /></page>",
      "<page id=\"7\" type=\"9\" creator=\"2\"><content url=\"" + url + "\" current_position=\"8\" action=\"1\" /></page>",
      PageInfo("file://" + longClip_, 8, 1),
      PageInfo(longClip_, 8, 1),
      PageInfo("\\\\fileserver\\share\\clip.mp4", 8, 1),
      PageInfo("ftp://127.0.0.1/clip.mp4", 8, 1),
      "<page id=\"7\" type=\"9\"",
  };
  Member pupil(3);
  ASSERT_TRUE(pupil.Create());
  Pump();
  pupil.plugin.ParsePageInfo(PageInfo(url, 2, 0).c_str());
  Pump();
  ASSERT_NEAR(pupil.plugin.GetDuration(), 10.0, 0.05);
  for (const std::string& text : cases) {
    pupil.plugin.ParsePageInfo(text.c_str());
    Pump();
    EXPECT_TRUE(pupil.plugin.IsStop()) << text;
    EXPECT_EQ(pupil.plugin.GetPosition(), 0.0) << text;
    EXPECT_NEAR(pupil.plugin.GetDuration(), 10.0, 0.05) << text;
  }
  EXPECT_NE(pupil.Info().find("url=\"" + url + "\""), std::string::npos);
}

TEST_F(PlayerPlugin, SeekingAPausedPagePlaysAndEveryLocalActionSendsTheInfo) {
  Member teacher(2);
  ASSERT_TRUE(teacher.Create(Platform::Utf8ToWide(shortClip_), L"http://files/clip.mp4"));
  Pump();
  teacher.plugin.Play(nullptr);
  Run(2000);
  teacher.plugin.Pause();
  Pump();
  EXPECT_TRUE(teacher.plugin.IsPause());
  teacher.seen.infos.clear();
  teacher.plugin.SetPosition(6);
  Pump();
  EXPECT_TRUE(teacher.plugin.IsPlay());
  EXPECT_EQ(teacher.plugin.GetPosition(), 6.0);
  teacher.plugin.Stop();
  Pump();
  EXPECT_TRUE(teacher.plugin.IsStop());
  EXPECT_EQ(teacher.seen.infos,
            (std::vector<std::string>{PageInfo("http://files/clip.mp4", 6, 1), PageInfo("http://files/clip.mp4", 0, 0)}));
  // The states come as the player reports them, with the position then.
  ASSERT_FALSE(teacher.seen.states.empty());
  EXPECT_EQ(teacher.seen.states.back().first, MediaPlayer::kStopped);

  teacher.plugin.ClosePage(0);
  EXPECT_EQ(teacher.seen.closing, 1);
  EXPECT_EQ(teacher.seen.infos.back(), "<page id=\"7\" type=\"9\" creator=\"2\" status=\"-1\" />");
}

TEST_F(PlayerPlugin, APageWhosePlayerCannotStartIsReadyButPlaysNothing) {
  setenv("TESSEL_MEDIAPLAYER", "none", 1);
  Member teacher(2);
  ASSERT_TRUE(teacher.Create(Platform::Utf8ToWide(shortClip_), L"http://files/clip.mp4"));
  Pump();
  ASSERT_FALSE(teacher.seen.states.empty()) << "the page still becomes ready";
  EXPECT_EQ(teacher.seen.states.front(), std::make_pair(0, 0.0));
  teacher.plugin.Play(nullptr);
  teacher.plugin.SetPosition(5);
  Run(1000);
  EXPECT_FALSE(teacher.plugin.IsPlay() || teacher.plugin.IsPause() || teacher.plugin.IsStop());
  EXPECT_EQ(teacher.plugin.GetPosition(), 0.0);
  EXPECT_EQ(teacher.plugin.GetDuration(), 0.0);
  ASSERT_FALSE(teacher.seen.infos.empty());
  EXPECT_EQ(teacher.seen.infos.back(), PageInfo("http://files/clip.mp4", 5, 1)) << "the actions are still told";
}

TEST_F(PlayerPlugin, ALocalPathWithoutAnAddressOpensNothing) {
  Member teacher(2);
  ASSERT_TRUE(teacher.Create(Platform::Utf8ToWide(shortClip_), L""));
  Pump();
  EXPECT_EQ(teacher.plugin.GetDuration(), 0.0);
  teacher.plugin.Play(nullptr);
  Pump();
  EXPECT_FALSE(teacher.plugin.IsPlay());
}

}  // namespace

// The desktop road as a person walks it: the real client programs of two users (a home each) on an
// X screen of the test's own, against the directory and messenger test servers, driven only
// through the X server (xdotool's clicks at the boxes the display's query gives, and key presses)
// and checked by what the screen shows and what each client stored.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DesktopFixture.h"
#include "Platform/ibpp/Ibpp.h"
#include "Tessel/db/LocalDBSettings.h"
#include "XDesktop.h"
#include "servers/update/UpdateServer.h"
#include "support/TestSupport.h"

// Last: it brings Xlib, whose macros would rename what the headers above declare.
#include "../Platform/notifyarea/TestTray.h"

namespace {

using Desktop::Box;
using Desktop::kEndMs;
using Desktop::kLineMs;
using Desktop::Program;
using Desktop::Screen;
using Desktop::Shot;

// The messages a client's database holds with its peer, their texts in time order.
std::vector<std::string> StoredTexts(const std::string& home, int user, int peer) {
  const std::string file = TestEnv::Output({"find", home, "-name", std::to_string(user) + ".fdb"});
  std::vector<std::string> texts;
  if (file.empty()) return texts;
  const DB::Credentials credentials = DB::ReadCredentials();
  IBPP::Database db =
      IBPP::DatabaseFactory("", file.substr(0, file.find('\n')), credentials.user, credentials.password, "", "", "");
  db->Connect();
  IBPP::Transaction tr = IBPP::TransactionFactory(db, IBPP::amRead);
  tr->Start();
  IBPP::Statement st = IBPP::StatementFactory(db, tr);
  st->Execute("select context from tMessage where msg_tp = 3 and peer_id = " + std::to_string(peer) +
              " order by msg_time");
  while (st->Fetch()) {
    std::string context;
    st->Get(1, context);
    texts.push_back(context);
  }
  tr->Commit();
  db->Disconnect();
  return texts;
}

// The notification area a desktop's panel shows, its events read on a thread of its own.
class RunningTray {
 public:
  ~RunningTray() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }
  bool Start() {
    if (!tray_.Open()) return false;
    reader_ = std::thread([this] {
      while (!stop_) {
        {
          std::lock_guard<std::mutex> hold(lock_);
          tray_.Read();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    return true;
  }
  int Docked() {
    std::lock_guard<std::mutex> hold(lock_);
    return tray_.Docked();
  }

  // Raises the area over the windows and double-clicks the n-th icon, the pointer resting on
  // it first as a person's does; false when there is no such icon.
  bool DoubleClick(int n) {
    int x = 0, y = 0;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!tray_.IconCenter(n, &x, &y)) return false;
    }
    Desktop::Run({"xdotool", "windowraise", std::to_string(tray_.area())});
    Desktop::Run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                  "--repeat", "2", "--delay", "120", "1"});
    return true;
  }

 private:
  TestTray tray_;
  std::mutex lock_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

int Count(const std::vector<std::string>& texts, const std::string& text) {
  int n = 0;
  for (const std::string& t : texts) n += t.find(text) != std::string::npos ? 1 : 0;
  return n;
}

class DesktopRoad : public Desktop::RoadFixture {};

TEST_F(DesktopRoad, TwoPeopleLogInChatBothWaysTheMainWindowHidesComesBackAndLogsOffFromItsMenu) {
  StartServers();
  const int kAnn = 10001, kBob = 10002;
  const std::string bobRow = "option[member_id='" + std::to_string(kBob) + "']";
  const std::string annRow = "option[member_id='" + std::to_string(kAnn) + "']";
  RunningTray tray;
  ASSERT_TRUE(tray.Start()) << "the test's notification area";

  // 1. Ann's login window; she types her account and password and presses Enter.
  std::unique_ptr<Program> ann = StartClient("ann");
  Box box;
  ASSERT_TRUE(screen_->AwaitShown(ann->Pid(), "#CTRL_USEREMAIL", &box));
  // Her icon docks first, before Bob's.
  for (int i = 0; i < 300 && tray.Docked() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(tray.Docked(), 1) << "Ann's tray icon docks";
  Snap("1-login-window");
  LogIn(ann->Pid(), "ann", "Ann Lee");
  Snap("1-ann-logged-in");

  // 2. Bob logs in; Ann's friend list shows him offline, then online.
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#TAB_FRIENDS"));
  unsigned long annMain = 0;
  ASSERT_TRUE(screen_->AwaitShown(ann->Pid(), bobRow + "[online='false'] div[class='icon']", &box, &annMain))
      << "Ann's friend tree lists Bob";
  const Box icon = box;
  const Shot offline = Screen::Capture();
  std::unique_ptr<Program> bob = StartClient("bob");
  LogIn(bob->Pid(), "bob", "Bob Ray");
  ASSERT_TRUE(screen_->AwaitShown(ann->Pid(), bobRow + "[online='true']", &box)) << "Bob shows online";
  Screen::Raise(annMain);  // Bob's main window opened where Ann's stands
  // The row's next paint reaches the screen soon after its change.
  bool changed = false;
  for (int i = 0; i < 50 && !changed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    changed = !Screen::Capture().SameIn(offline, icon);
  }
  EXPECT_TRUE(changed) << "Bob's status icon looks different online";
  Snap("2-bob-online");

  // 3. A double click on Bob's row opens the chat; Ann types and presses the send button.
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), bobRow, 2));
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#CTRL_SENDEDIT")) << "the chat window opens";
  Screen::Type("hello from the desktop");
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#BTN_SEND"));
  EXPECT_TRUE(screen_->AwaitText(ann->Pid(), "#message", "hello from the desktop")) << "Ann's list shows it";
  EXPECT_TRUE(screen_->AwaitText(bob->Pid(), "#message", "hello from the desktop")) << "Bob's chat opens with it";
  Snap("3-ann-wrote");

  // 4. Bob answers in the chat that opened; Ann's list shows it.
  ASSERT_TRUE(screen_->ClickOn(bob->Pid(), "#CTRL_SENDEDIT")) << "Bob's chat window";
  Screen::Type("hello back from Bob");
  ASSERT_TRUE(screen_->ClickOn(bob->Pid(), "#BTN_SEND"));
  EXPECT_TRUE(screen_->AwaitText(bob->Pid(), "#message", "hello back from Bob")) << "Bob's list shows it";
  EXPECT_TRUE(screen_->AwaitText(ann->Pid(), "#message", "hello back from Bob")) << "Ann's list shows the answer";
  // Bob's list shows Ann online too (her presence came before his friend list).
  ASSERT_TRUE(screen_->ClickOn(bob->Pid(), "#TAB_FRIENDS"));
  EXPECT_TRUE(screen_->AwaitShown(bob->Pid(), annRow + "[online='true']", &box)) << "Bob sees Ann online";
  Snap("4-bob-answered");

  // 5. Closing Ann's main window hides it while she stays online; a second start from the
  // command line and a double click on her tray icon each bring it back.
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#header #BTN_CLOSE"));
  EXPECT_TRUE(screen_->AwaitGone(ann->Pid(), "#CMD_MAIN")) << "the main window hides";
  EXPECT_TRUE(screen_->Find(bob->Pid(), annRow + "[online='true']", &box)) << "Ann stays online";
  Snap("5-main-window-hidden");
  {
    Program again({TestEnv::BinDir() + "/Tessel"}, Environment(homes_[0]), true);
    EXPECT_TRUE(screen_->AwaitShown(ann->Pid(), "#CMD_MAIN", &box)) << "a second start shows it";
  }
  Snap("5-back-from-the-command-line");
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#header #BTN_CLOSE"));
  EXPECT_TRUE(screen_->AwaitGone(ann->Pid(), "#CMD_MAIN")) << "the main window hides again";
  ASSERT_TRUE(tray.DoubleClick(0));
  EXPECT_TRUE(screen_->AwaitShown(ann->Pid(), "#CMD_MAIN", &box)) << "the tray icon shows it";
  Snap("5-back-from-the-tray");

  // 6. Ann opens the main window's menu with a click and chooses "Log off", whose item the tab
  // strip covered while menus were drawn in the page; she confirms in the message box, and the
  // login window comes back while she goes offline.
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#CMD_MAIN"));
  Box logOff;
  ASSERT_TRUE(screen_->AwaitShown(ann->Pid(), "#MENUITEM_LOGOFF", &logOff)) << "the menu opens";
  EXPECT_EQ(logOff.text, "Log off");
  Snap("6-main-menu-open");
  const Shot menuOpen = last_;
  Screen::Click(logOff);  // on the menu's own window, over the main window
  EXPECT_EQ(std::system((TestEnv::SourceDir() + "/tests/support/press-message-box Return").c_str()), 0)
      << "log-off asks first";
  Box login;
  unsigned long loginWindow = 0;
  ASSERT_TRUE(screen_->AwaitShown(ann->Pid(), "#CTRL_USEREMAIL", &login, &loginWindow)) << "the login window is back";
  EXPECT_EQ(Screen::WindowName(loginWindow), "Tessel");
  EXPECT_TRUE(screen_->AwaitGone(ann->Pid(), "#CMD_MAIN")) << "the main window went";
  bool drawn = false;
  for (int i = 0; i < 50 && !drawn; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    drawn = !Screen::Capture().SameIn(menuOpen, login);
  }
  EXPECT_TRUE(drawn) << "the screen shows the login window's field";
  EXPECT_TRUE(screen_->AwaitShown(bob->Pid(), annRow + "[online='false']", &box)) << "Bob sees Ann offline";
  Snap("6-logged-off");

  // Each client ends (logging off) and its database holds both messages once.
  ann->Stop(SIGTERM, kEndMs);
  bob->Stop(SIGTERM, kEndMs);
  for (const auto& c : {std::make_pair(homes_[0], std::make_pair(kAnn, kBob)), std::make_pair(homes_[1], std::make_pair(kBob, kAnn))}) {
    const std::vector<std::string> texts = StoredTexts(c.first, c.second.first, c.second.second);
    EXPECT_EQ(Count(texts, "hello from the desktop"), 1) << c.first;
    EXPECT_EQ(Count(texts, "hello back from Bob"), 1) << c.first;
  }
}

// The updater as the client starts it, on a slow download: it shows its progress, moves when its
// page is dragged, hides by its close button and comes back from its tray icon, and the update
// goes on meanwhile.
TEST_F(DesktopRoad, TheUpdaterMovesHidesAndComesBackFromItsTrayWhileItDownloads) {
  RunningTray tray;
  ASSERT_TRUE(tray.Start()) << "the test's notification area";
  TestServers::UpdateServer server(work_ + "/certificates");
  ASSERT_TRUE(server.Started());
  // About a thousand bytes that do not compress, a byte every 25 ms: some 25 s of download.
  std::string file(1000, '\0');
  unsigned state = 7919;
  for (char& c : file) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  TestEnv::WriteFile(work_ + "/release/Tessel/a.dll", file);
  TestServers::UpdateFaults slow;
  slow.trickleMs = 25;
  server.PublishFolder(work_ + "/release", "/update/", slow);
  server.PutServerList("/list.xml", {{"", "", server.Url("/update/")}});
  // Installed beside a client folder whose KivoApp.cfg names the server, its key and authority.
  const std::string install = work_ + "/install/";
  std::filesystem::create_directories(install + "Updrift");
  std::filesystem::copy_file(TestEnv::BinDir() + "/Updrift", install + "Updrift/Updrift");
  TestEnv::WriteFile(install + "Tessel/KivoApp.cfg",
                     "<Root><Section value=\"update\"><item key=\"server\" value=\"" + server.Url("/list.xml") +
                         "\"/><item key=\"publickey\" value=\"" + server.PublicKey() + "\"/><item key=\"cafile\" value=\"" +
                         server.CaFile() + "\"/></Section></Root>");
  Program updater({install + "Updrift/Updrift", "#^#type=2#^#server=" + server.Url("/list.xml") + "#^#"},
                  {"TESSEL_DISPLAY_QUERY=1", "-GDK_CORE_DEVICE_EVENTS", "-DBUS_SESSION_BUS_ADDRESS",
                   "LD_LIBRARY_PATH=" + TestEnv::BinDir()},
                  true);
  ASSERT_TRUE(screen_->AwaitText(updater.Pid(), "#update_state", "Downloading (a.dll)")) << "the updater downloads";
  Snap("7-updater-downloading");

  // Dragged by its page, the window follows the pointer.
  Box label, before, after;
  ASSERT_TRUE(screen_->Find(updater.Pid(), "#label_total", &label));
  ASSERT_TRUE(screen_->Find(updater.Pid(), "#window_caption", &before));
  Screen::Drag(label, -120, -90);
  bool moved = false;
  for (int i = 0; i < 50 && !moved; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    moved = screen_->Find(updater.Pid(), "#window_caption", &after) && after.x == before.x - 120 &&
            after.y == before.y - 90;
  }
  EXPECT_TRUE(moved) << "the caption went from " << before.x << "," << before.y << " to " << after.x << "," << after.y;

  // Its close button hides it; a double click on its tray icon shows it again.
  ASSERT_TRUE(screen_->ClickOn(updater.Pid(), "#window_close"));
  EXPECT_TRUE(screen_->AwaitGone(updater.Pid(), "#update_state")) << "the window hides";
  for (int i = 0; i < 300 && tray.Docked() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(tray.Docked(), 1) << "the updater's icon docks";
  ASSERT_TRUE(tray.DoubleClick(0));
  Box status;
  EXPECT_TRUE(screen_->AwaitShown(updater.Pid(), "#update_state", &status)) << "the tray brings the window back";
  Snap("7-updater-back-from-the-tray");

  // The download ran on: the file is staged and the window closed by itself.
  updater.Stop(0, 60000);
  const std::string staged = TestEnv::ReadFile(std::string(std::getenv("XDG_DOCUMENTS_DIR")) + "/Quarne/0/KivoUpdate/a.dll");
  EXPECT_EQ(staged, file);
}

// What scripts/run starts on a desktop: the demo's login window shows, for the person to log in.
TEST_F(DesktopRoad, TheDemoShowsTheLoginWindowOnTheDisplay) {
  // The demo runs this build's programs (the sanitizer suite runs before the ordinary build exists).
  Program demo({TestEnv::SourceDir() + "/scripts/demo"},
               {"TESSEL_DISPLAY_QUERY=1", "-GDK_CORE_DEVICE_EVENTS", "TESSEL_BUILD=" + TestEnv::BinDir() + "/.."}, true);
  ASSERT_FALSE(demo.LineWith("client started on display", kLineMs).empty());
  // The demo starts its client in a session of its own: its window is found by its page.
  Box box;
  EXPECT_TRUE(screen_->AwaitShown(0, "#CTRL_USEREMAIL", &box)) << "the login window shows";
  Snap("0-demo-login-window");
  demo.Stop(SIGINT, kEndMs);
}

}  // namespace

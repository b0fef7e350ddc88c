#include "DesktopFixture.h"

#include <sys/stat.h>

#include <cstdlib>

#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace Desktop {
namespace {

const char kPasswordMd5[] = "fe01ce2a7fbac8fafaed7c982a04e229";  // "demo"

}  // namespace

std::string Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(key);
  if (at == std::string::npos) return std::string();
  const size_t start = at + key.size();
  return line.substr(start, line.find(' ', start) - start);
}

void RoadFixture::SetUp() {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why, "1280x800x24")) GTEST_SKIP() << why;
  if (Desktop::Run({"xdotool", "version"}) != 0 || TestEnv::Output({"sh", "-c", "command -v xwd"}).empty()) {
    GTEST_SKIP() << "xdotool and xwd are needed (the xdotool and x11-apps packages)";
  }
  screen_ = std::make_unique<Screen>();
  ASSERT_TRUE(screen_->Open());
  const char* shots = std::getenv("TESSEL_DESKTOP_SHOTS");
  shots_ = shots && *shots ? shots
                           : TestEnv::TestBinDir() + "/desktop/" +
                                 testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  Desktop::Run({"mkdir", "-p", shots_});
  work_ = TestEnv::Root() + "/desktop";
  Desktop::Run({"mkdir", "-p", work_});
}

void RoadFixture::Snap(const std::string& name) {
  last_ = Screen::Capture();
  EXPECT_TRUE(last_.WritePng(shots_ + "/" + name + ".png")) << name;
}

void RoadFixture::StartServers(const std::vector<std::string>& directoryArgs) {
  const std::string servers = TestEnv::TestBinDir() + "/servers";
  messenger_ = std::make_unique<Program>(std::vector<std::string>{servers + "/messenger/MessengerServer", "--relay-presence"},
                                         std::vector<std::string>{}, false);
  const std::string line = messenger_->LineWith("udp=", kLineMs);
  ASSERT_FALSE(line.empty());
  const std::string users = work_ + "/users.tsv";
  TestEnv::WriteFile(users, std::string("ann\t") + kPasswordMd5 + "\tAnn Lee\tbob\nbob\t" + kPasswordMd5 +
                                "\tBob Ray\tann\n");
  std::vector<std::string> args{servers + "/directory/DirectoryServer", "--users", users, "--entry",
                                "MSGR=" + Field(line, "udp=") + ",10000", "--entry", "TRAN=" + Field(line, "tcp=") + ",2"};
  args.insert(args.end(), directoryArgs.begin(), directoryArgs.end());
  directory_ = std::make_unique<Program>(args, std::vector<std::string>{}, false);
  const std::string listening = directory_->LineWith("listening on ", kLineMs);
  ASSERT_FALSE(listening.empty());
  root_ = listening.substr(listening.find("on ") + 3);
}

std::unique_ptr<Program> RoadFixture::StartClient(const std::string& name, const std::vector<std::string>& environment,
                                                  const std::string& config) {
  const std::string home = work_ + "/" + name;
  TestEnv::WriteFile(home + "/Documents/Quarne/0/config/Default.cfg",
                     "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n"
                     "  <Section value=\"config\"><item key=\"firstrun\" value=\"false\" />"
                     "<item key=\"savechatmsg\" value=\"true\" />" + config + "</Section>\n"
                     "  <Section value=\"domain\"><item key=\"root_0\" value=\"" + root_ + "\" /></Section>\n"
                     "</Root>\n");
  Desktop::Run({"mkdir", "-p", home + "/run"});
  chmod((home + "/run").c_str(), 0700);
  homes_.push_back(home);
  std::vector<std::string> env = Environment(home);
  env.insert(env.end(), environment.begin(), environment.end());
  return std::make_unique<Program>(std::vector<std::string>{TestEnv::BinDir() + "/Tessel"}, env, true);
}

std::vector<std::string> RoadFixture::Environment(const std::string& home) {
  // As on a person's desktop: GTK reads the devices' own events (the test screen's setting for
  // synthetic events made every key arrive twice).
  return {"HOME=" + home, "XDG_DOCUMENTS_DIR=" + home + "/Documents", "XDG_RUNTIME_DIR=" + home + "/run",
          "TESSEL_DISPLAY_QUERY=1", "-GDK_CORE_DEVICE_EVENTS", "-DBUS_SESSION_BUS_ADDRESS"};
}

void RoadFixture::LogIn(pid_t pid, const std::string& account, const std::string& fullname) {
  ASSERT_TRUE(screen_->ClickOn(pid, "#CTRL_USEREMAIL")) << account << "'s login window";
  Screen::Type(account);
  ASSERT_TRUE(screen_->ClickOn(pid, "#CTRL_USERPWD"));
  Screen::Type("demo");
  Screen::Key("Return");
  Box alert;
  EXPECT_TRUE(screen_->AwaitGone(pid, "#CTRL_USERPWD"))
      << "the login window closes; it says: " << (screen_->Find(pid, "#alert", &alert) ? alert.text : "");
  ASSERT_TRUE(screen_->AwaitText(pid, "#TEXT_FULLNAME", fullname)) << "the main window shows " << fullname;
}

}  // namespace Desktop

// The client program on the test's own X screen, against the directory and messenger test servers
// on loopback: the login window it shows is read back from the X server, a login command on its
// command line logs the user in, and a second start hands its command to the running client.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/MD5.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/engine/NetHelper.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

const char kXwd[] = "/usr/bin/xwd";
const char kXdotool[] = "/usr/bin/xdotool";
const uint32_t kBannerBlue = 0x1f5fa8;  // the login page's banner

std::string Documents() { return getenv("XDG_DOCUMENTS_DIR"); }
std::string LogFile() { return Documents() + "/Quarne/Tessel.log"; }

// The whole screen as xwd writes it; empty when xwd failed.
std::string ScreenDump() {
  bool dumped = false;
  const std::string dump = TestEnv::Output({kXwd, "-root", "-silent"}, &dumped);
  return dumped ? dump : std::string();
}

// How many pixels of a true-colour xwd dump (24 or 32 bits a pixel) have the colour 0xRRGGBB.
size_t CountColour(const std::string& dump, uint32_t rgb) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(dump.data());
  const auto field = [&](size_t index) {
    const unsigned char* p = bytes + index * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  if (dump.size() < 100) return 0;
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  const size_t start = headerSize + size_t(colours) * 12;  // the colour map's entries follow the header
  const uint32_t step = bitsPerPixel / 8;
  if ((step != 3 && step != 4) || dump.size() < start + size_t(bytesPerLine) * height) return 0;
  size_t count = 0;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = bytes + start + size_t(y) * bytesPerLine + size_t(x) * step;
      // Least significant byte first: blue, green, red.
      const uint32_t pixel = byteOrder == 0 ? (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                            : (uint32_t(p[step - 3]) << 16 | uint32_t(p[step - 2]) << 8 | p[step - 1]);
      count += pixel == rgb;
    }
  }
  return count;
}

class LoginWindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
    if (access(kXwd, X_OK) != 0) GTEST_SKIP() << "xwd is not installed";
    NetHelper::InitWs2();
    messenger_ = std::make_unique<TestServers::MessengerServer>();
    ASSERT_TRUE(directory_.Start());
    annId_ = directory_.AddUser(L"ann", MD5HexString(L"pw-ann"));
    directory_.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger_->UdpAddress().ToString()), messenger_->Id());
    const std::string root = Platform::WideToUtf8(directory_.Address());
    TestEnv::WriteFile(Documents() + "/Quarne/0/config/Default.cfg",
                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n"
                       "  <Section value=\"config\">\n"
                       "    <item key=\"firstrun\" value=\"false\" />\n"
                       "    <item key=\"autologin\" value=\"false\" />\n"
                       "    <item key=\"msgrnet\" value=\"0\" />\n"
                       "  </Section>\n"
                       "  <Section value=\"domain\">\n    <item key=\"root_0\" value=\"" +
                           root + "\" />\n  </Section>\n<Section value=\"url\">\n  </Section>\n</Root>\n");
  }
  void TearDown() override {
    if (client_ && WaitForSingleObject(client_, 0) != WAIT_OBJECT_0) {
      kill(static_cast<pid_t>(pid_), SIGTERM);
      if (WaitForSingleObject(client_, 20000) != WAIT_OBJECT_0) TerminateProcess(client_, 9);
    }
    if (client_) {
      WaitForSingleObject(client_, INFINITE);
      CloseHandle(client_);
    }
    directory_.Stop();
  }

  HANDLE Start(const std::vector<std::wstring>& arguments, DWORD* pid) {
    return Platform::StartProcess(Platform::Utf8ToWide(TestEnv::BinDir() + "/Tessel"), arguments, pid);
  }
  size_t FromAnn(int type) const {
    size_t count = 0;
    for (const auto& d : messenger_->Received()) {
      const MSGR::MsgrHeader header = d.Header();
      if (header.sender == annId_ && header.type == type) ++count;
    }
    return count;
  }
  static bool LogHas(const std::string& part) { return TestEnv::ReadFile(LogFile()).find(part) != std::string::npos; }

  TestServers::DirectoryServer directory_;
  std::unique_ptr<TestServers::MessengerServer> messenger_;
  int annId_ = 0;
  HANDLE client_ = nullptr;
  DWORD pid_ = 0;
};

TEST_F(LoginWindowProgram, ShowsItsLoginWindowOnTheScreen) {
  const size_t before = CountColour(ScreenDump(), kBannerBlue);
  client_ = Start({}, &pid_);
  ASSERT_TRUE(client_);
  // The banner is 273 x 96 pixels, the caption's text and buttons drawn over part of it.
  size_t shown = 0;
  EXPECT_TRUE(TestEnv::WaitFor([&] { return (shown = CountColour(ScreenDump(), kBannerBlue)) > before + 15000; }))
      << shown << " banner pixels on the screen";
}

TEST_F(LoginWindowProgram, ACommandLineLogsInAndASecondStartHandsOverItsCommand) {
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
  // A link logs in by user id and token (its password would never be used).
  client_ = Start({L"cmd=dologin#^#userid=" + std::to_wstring(annId_) + L"#^#token=tk-ann"}, &pid_);
  ASSERT_TRUE(client_);
  // The client asks before a link logs anyone in; the person presses Enter on its OK.
  EXPECT_EQ(std::system((TestEnv::SourceDir() + "/tests/support/press-message-box Return").c_str()), 0);
  const std::string online = "Online-(" + std::to_string(annId_) + ")";  // a login by user id names no account
  ASSERT_TRUE(TestEnv::WaitFor([&] { return LogHas(online); })) << TestEnv::ReadFile(LogFile());
  EXPECT_EQ(LogHas("tk-ann"), false);  // the token never reaches the log

  // A second start, given a link as the URL-protocol loader passes it, finds the first, hands it
  // the command and ends; the first logs ann off.
  DWORD secondPid = 0;
  HANDLE second = Start({L"kivo:logoff"}, &secondPid);
  ASSERT_TRUE(second);
  EXPECT_EQ(WaitForSingleObject(second, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 1;
  GetExitCodeProcess(second, &code);
  CloseHandle(second);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return FromAnn(MSGR::OfflineT<MSGR::MsgrData>::kType) > 0; }));
  EXPECT_EQ(WaitForSingleObject(client_, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // the first one goes on
}

}  // namespace

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

const UINT kUrlCommand = UI::UrlCommandT<UI::UiData>::kType;
typedef std::vector<std::pair<std::wstring, std::wstring>> Params;

class CoreCopyData : public CoreFixture {
 protected:
  // Runs the peer program and pumps until it has ended; its exit code.
  DWORD RunPeer(const std::vector<std::wstring>& arguments) {
    const std::wstring program = Platform::Utf8ToWide(TestEnv::TestBinDir()) + L"/Tessel/core/CoreCopyDataPeer";
    HANDLE process = Platform::StartProcess(program, arguments);
    EXPECT_TRUE(process);
    if (!process) return 99;
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
  }

  void SendCopyData(ULONG_PTR kind, const std::string& bytes) {
    COPYDATASTRUCT copy{kind, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
    EXPECT_EQ(SendMessageW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0);
  }
};

TEST_F(CoreCopyData, ACommandFromTheLoaderProcessBecomesOneUrlCommandWithItsPairs) {
  RecordingFrame frame;
  ASSERT_EQ(RunPeer({L"137", L"dojoinconf", L"confid", L"42", L"user", L"Zo\u00eb"}), 0u);
  ASSERT_TRUE(PumpUntil([&] { return !frame.Of(kUrlCommand).empty(); }));
  Pump();
  const auto commands = frame.Of(kUrlCommand);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].command, L"dojoinconf");
  EXPECT_EQ(commands[0].params, (Params{{L"confid", L"42"}, {L"user", L"Zo\u00eb"}}));
}

TEST_F(CoreCopyData, TheUpdatersRequestFromAnotherProcessEndsAnOfflineClient) {
  ASSERT_EQ(RunPeer({L"138"}), 0u);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window_); }));
  EXPECT_TRUE(QuitPosted());
}

TEST_F(CoreCopyData, AnotherProcessCanPostTheExitRequestButNoEvent) {
  RecordingFrame frame;
  // An event number carries a pointer of this process: from another process it must not be read.
  ASSERT_EQ(RunPeer({L"post", std::to_wstring(kUrlCommand), L"deadbeef"}), 0u);
  ASSERT_EQ(RunPeer({L"post", L"1128", L"3e9"}), 0u);  // exit with 1001
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window_); }));
  EXPECT_TRUE(frame.Of(kUrlCommand).empty());
  EXPECT_EQ(core_->GetExitCode(), 1001);
}

TEST_F(CoreCopyData, OnlyTerminatedStringsMakeACommandAndAKeyWithoutValueIsDropped) {
  struct Case {
    std::string bytes;
    bool command;
    Params params;
  };
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {"exec" + nul + "path" + nul + "x" + nul + "dangling" + nul, true, {{L"path", L"x"}}},
      {"popup" + nul + "url" + nul + nul, true, {{L"url", L""}}},
      {"logoff" + nul, true, {}},
      {"popup" + nul + "url" + nul + "unterminated", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    RecordingFrame frame;
    SendCopyData(Tessel::kCopyUrlCommand, c.bytes);
    Pump();
    const auto commands = frame.Of(kUrlCommand);
    ASSERT_EQ(commands.size(), c.command ? 1u : 0u) << c.bytes;
    if (c.command) {
      EXPECT_EQ(commands[0].params, c.params) << c.bytes;
    }
  }
}

TEST_F(CoreCopyData, TheUpdatersRequestOnlyLogsAnOnlineClientOff) {
  RecordingFrame frame;
  core_->SetClientState(Tessel::kOnline);
  SendCopyData(Tessel::kCopyUpdaterExit, std::string());
  ASSERT_TRUE(PumpUntil([&] { return core_->GetClientState() == Tessel::kLoggingOff; }));
  Pump();
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_EQ(core_->GetExitCode(), 0);
  const auto changes = frame.Of(UI::ClientStateChangedT<UI::UiData>::kType);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().value, Tessel::kLoggingOff);
}

TEST_F(CoreCopyData, OtherKindsAreIgnored) {
  RecordingFrame frame;
  SendCopyData(0, std::string("dojoinconf\0", 11));
  SendCopyData(1001, std::string("/tmp/file\0", 10));
  Pump();
  EXPECT_TRUE(frame.Of(kUrlCommand).empty());
  EXPECT_TRUE(IsWindow(window_));
}

// Only the script bridge names a command's origin: one that another program names for itself is
// gone before the command is kept, so it cannot pass as a page of the system's own.
using PeerMessageSafety = CoreCopyData;

TEST_F(PeerMessageSafety, AnOriginSentByAnotherProgramIsDropped) {
  RecordingFrame frame;
  ASSERT_EQ(RunPeer({L"137", L"sharelocal", L"file", L"/home/u/.ssh/id_rsa", L"origin", L"https://portal.system.test",
                     L"ORIGIN", L"https://portal.system.test"}),
            0u);
  ASSERT_TRUE(PumpUntil([&] { return !frame.Of(kUrlCommand).empty(); }));
  const auto commands = frame.Of(kUrlCommand);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].command, L"sharelocal");
  EXPECT_EQ(commands[0].params, (Params{{L"file", L"/home/u/.ssh/id_rsa"}}));
}

}  // namespace
}  // namespace CoreTest

// Two whole clients talking through the test servers: this process is the first (ann), a second
// program (ChatPeer) the other (bob), driven by line commands. Each types into its open chat
// window and presses its send button; what arrives is shown under the right name and stored once.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/OnlineFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/FileView.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"

extern char** environ;

namespace ChatTest {
namespace {

const int kBound = 60000;  // real milliseconds, only against hangs

// The second client: its commands go to its standard input, its answers come back line by line
// while this client's own windows keep being served.
class Peer {
 public:
  Peer(const std::wstring& directory, const std::string& account, const std::string& password) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = TestEnv::TestBinDir() + "/Tessel/ui/chat/ChatPeer";
    const std::string bin = TestEnv::BinDir();
    const std::string address = Platform::WideToUtf8(directory);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(bin.c_str()),
                            const_cast<char*>(address.c_str()), const_cast<char*>(account.c_str()),
                            const_cast<char*>(password.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Peer() {
    if (to_ >= 0) {
      Ask("quit");
      close(to_);
    }
    if (pid_ > 0) {
      int status = 0;
      if (!TestEnv::WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20000)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    if (from_ >= 0) close(from_);
  }

  // The answer's lines up to ".", with this client's messages served meanwhile.
  std::vector<std::string> Ask(const std::string& command) {
    if (!command.empty()) {
      const std::string line = command + "\n";
      if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    }
    return ReadAnswer();
  }
  std::vector<std::string> ReadAnswer() {
    std::vector<std::string> lines;
    TestEnv::WaitFor(
        [&] {
          CoreTest::Pump();
          pollfd ready{from_, POLLIN, 0};
          while (poll(&ready, 1, 10) > 0) {
            char c = 0;
            if (read(from_, &c, 1) != 1) return true;
            if (c != '\n') {
              pending_ += c;
              continue;
            }
            if (pending_ == ".") {
              pending_.clear();
              return true;
            }
            lines.push_back(pending_);
            pending_.clear();
          }
          return false;
        },
        kBound);
    return lines;
  }
  // Asks until the answer has a line holding `part`.
  bool AwaitLine(const std::string& command, const std::string& part) {
    return TestEnv::WaitFor(
        [&] {
          for (const std::string& line : Ask(command))
            if (line.find(part) != std::string::npos) return true;
          return false;
        },
        kBound);
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string pending_;
};

class ChatRoad : public CoreTest::OnlineFixture {
 protected:
  void SetUp() override {
    // The windows' pages and texts, from the program folder's resource library.
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
    ASSERT_TRUE(table);
    GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
    OnlineFixture::SetUp();
    LoginTest::Config().SetString(L"config", L"savechatmsg", L"true");
    LoginTest::Config().SetString(L"message", L"interval", L"0");
    AddServerEntries();
    directory_.AddFriend(annId_, bobId_, L"Bob Example");
    directory_.AddFriend(bobId_, annId_, L"Ann Example");
  }
  HWND OpenChat(int peer) {
    HWND frame = CChatFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW);
    if (!frame || !CoreTest::PumpUntil([&] { return ControlWindow(frame) != nullptr; })) return nullptr;
    return frame;
  }
  bool Shows(HWND frame, int member, const std::wstring& text) {
    for (const Item& item : Items(frame))
      if (item.member == member && item.text.find(text) != std::wstring::npos) return true;
    return false;
  }
};

TEST_F(ChatRoad, MessagesGoBothWaysBetweenOpenWindowsAndOpenAClosedOne) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  ASSERT_TRUE(LogIn());
  Peer bob(directory_.Address(), "bob", "pw-bob");
  ASSERT_TRUE(bob.AwaitLine("", "online"));
  const std::string ann = std::to_string(annId_);
  // Ann's contacts hold bob once her main window's friend reload has stored him (a row written here
  // would race that reload); bob's hold nobody yet, so his chat window looks ann up at the directory.
  DB::tFriend row;
  row.friend_id = bobId_;
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return LocalDB::Instance().Find(row); }));
  HWND chat = OpenChat(bobId_);
  ASSERT_TRUE(chat);
  ASSERT_TRUE(bob.AwaitLine("open " + ann, "ok"));

  Type(chat, L"Hello Bob");
  ASSERT_TRUE(Command(chat, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(bob.AwaitLine("shown " + ann, ann + "\tAnn Example\tHello Bob"));
  bob.Ask("type " + ann + " Hi Ann");
  bob.Ask("send " + ann);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return Shows(chat, bobId_, L"Hi Ann"); }));
  for (const Item& item : Items(chat)) {
    if (item.member == bobId_) {
      EXPECT_EQ(item.name, L"Bob Example");
    }
  }

  // With bob's window closed, his messenger manager opens it for the next message.
  bob.Ask("close " + ann);
  ASSERT_TRUE(bob.AwaitLine("isopen " + ann, "no"));
  Type(chat, L"Are you there?");
  ASSERT_TRUE(Command(chat, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(bob.AwaitLine("shown " + ann, "Are you there?"));

  // Each message once in each database: two from ann and one from bob (times are whole seconds,
  // so their order is not compared).
  std::vector<int> mine = StoredSenders(bobId_);
  std::sort(mine.begin(), mine.end());
  EXPECT_EQ(mine, (std::vector<int>{annId_, annId_, bobId_}));
  std::vector<std::string> his = bob.Ask("stored " + ann);
  std::sort(his.begin(), his.end());
  EXPECT_EQ(his, (std::vector<std::string>{ann, ann, std::to_string(bobId_)}));

  // Bob's recent contacts (his main window's recent tree marks a peer with new messages) hold ann.
  EXPECT_EQ(bob.Ask("recent"), (std::vector<std::string>{ann}));
}

// A file from ann to bob over the NAT-traversal test server: offered, accepted into bob's Files
// folder and moved; then one rejected and one cancelled.
class FileTransferRoad : public ChatRoad {
 protected:
  void SetUp() override {
    ChatRoad::SetUp();
    directory_.AddEntry(L"STUN", Platform::Utf8ToWide(stun_.Address().ToString()), 9);
  }
  static CFileView* ViewOf(HWND frame) {
    if (!frame) return nullptr;
    auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(ViewWindow(frame), L"ATL.CWindowImpl"));
    return dynamic_cast<CFileView*>(object);
  }
  HWND AnnsWindow() { return core_->QueryFrame(CFileView::kFrameKind, bobId_, 0, nullptr); }
  // Ann offers the file as her friend tree does once its dialog chose it.
  HWND Offer(const std::string& path) {
    if (!MsgrMgr::Instance()->funcMsgr_SendFile(bobId_, Platform::Utf8ToWide(path).c_str())) return nullptr;
    HWND frame = AnnsWindow();
    if (!frame || !CoreTest::PumpUntil([&] { return ViewOf(frame)->Info().state == 0; })) return nullptr;
    return frame;
  }

  TestServers::StunServer stun_{TestServers::StunServer::Options{}};
};

TEST_F(FileTransferRoad, AnAcceptedFileArrivesWholeARejectedOrCancelledOneClosesBothWindows) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  ASSERT_TRUE(LogIn());
  Peer bob(directory_.Address(), "bob", "pw-bob");
  ASSERT_TRUE(bob.AwaitLine("", "online"));
  const std::string ann = std::to_string(annId_);
  // The messenger test server passes on no presence: once ann's friend reload stored bob, his row
  // is marked online here, as his presence would.
  DB::tFriend row;
  row.friend_id = bobId_;
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return LocalDB::Instance().Find(row); }));
  row.online = true;
  LocalDB::Instance().Update(row);
  // Bob's file window shows a stored friend's offer only.
  bob.Ask("reloadfriends");
  ASSERT_TRUE(bob.AwaitLine("isfriend " + ann, "yes"));
  const std::string content = std::string(100 * 1024 + 7, 'f') + "end";
  const std::string source = TestEnv::Root() + "/lecture notes.pdf";
  TestEnv::WriteFile(source, content);

  HWND sending = Offer(source);
  ASSERT_TRUE(sending);
  // Ann keeps her window open after the end, to see it there.
  ViewOf(sending)->SetElementValue(L"BTN_AUTOCLOSE", L"false");
  ASSERT_TRUE(Command(sending, "BTN_AUTOCLOSE", HTMLCMD_BUTTON_CLICK));
  ASSERT_TRUE(bob.AwaitLine("filestate " + ann, "0"));
  const std::vector<std::string> accepted = bob.Ask("fileaccept " + ann);
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_NE(accepted.front().find("/Files/lecture notes.pdf"), std::string::npos) << accepted.front();
  EXPECT_TRUE(bob.AwaitLine("filestate " + ann, "3"));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return IsWindow(sending) && ViewOf(sending)->Info().state == 3; }));
  EXPECT_EQ(TestEnv::ReadFile(accepted.front()), content);
  EXPECT_TRUE(bob.AwaitLine("filehistory", "1000\t" + accepted.front()));
  core_->CloseFrame(sending);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(sending); }));
  bob.Ask("filecancel " + ann);  // bob closes his finished window too
  ASSERT_TRUE(bob.AwaitLine("filestate " + ann, "none"));

  HWND rejected = Offer(source);
  ASSERT_TRUE(rejected);
  ASSERT_TRUE(bob.AwaitLine("filestate " + ann, "0"));
  EXPECT_EQ(bob.Ask("filereject " + ann), std::vector<std::string>{"ok"});
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(rejected); }));
  EXPECT_TRUE(bob.AwaitLine("filestate " + ann, "none"));

  HWND cancelled = Offer(source);
  ASSERT_TRUE(cancelled);
  ASSERT_TRUE(bob.AwaitLine("filestate " + ann, "0"));
  ASSERT_TRUE(Command(cancelled, "BTN_CANCEL", HTMLCMD_BUTTON_CLICK));  // the question answered OK
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(cancelled); }));
  EXPECT_TRUE(bob.AwaitLine("filestate " + ann, "none"));
}

}  // namespace
}  // namespace ChatTest

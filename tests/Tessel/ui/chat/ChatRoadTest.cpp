// Two whole clients talking through the test servers: this process is the first (ann), a second
// program (ChatPeer) the other (bob), driven by line commands. Each types into its open chat
// window and presses its send button; what arrives is shown under the right name and stored once.
#include <algorithm>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "RoadFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/FileView.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"

namespace ChatTest {
namespace {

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
  // Bob's file window shows a stored friend's offer only.
  ASSERT_TRUE(BefriendOnline(bob));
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

// A new user's first conversation, with nothing set but what the program ships: bob's side keeps
// both messages, and they are in his history window after he starts again.
class KeptConversations : public ChatRoad {};

TEST_F(KeptConversations, AFreshHomesFirstChatIsInTheHistoryAfterARestart) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  ASSERT_TRUE(LogIn());
  const std::string home = TestEnv::Root() + "/bob-home";
  const std::string ann = std::to_string(annId_);
  DB::tFriend row;
  row.friend_id = bobId_;
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return LocalDB::Instance().Find(row); }));
  HWND chat = OpenChat(bobId_);
  ASSERT_TRUE(chat);
  {
    Peer bob(directory_.Address(), "bob", "pw-bob", home);
    ASSERT_TRUE(bob.AwaitLine("", "online"));
    ASSERT_TRUE(bob.AwaitLine("open " + ann, "ok"));
    Type(chat, L"Welcome to the class");
    ASSERT_TRUE(Command(chat, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
    ASSERT_TRUE(bob.AwaitLine("shown " + ann, "Welcome to the class"));
    bob.Ask("type " + ann + " Thank you");
    bob.Ask("send " + ann);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Shows(chat, bobId_, L"Thank you"); }));
  }
  Peer again(directory_.Address(), "bob", "pw-bob", home);
  ASSERT_TRUE(again.AwaitLine("", "online"));
  // Both within one second, so their order is not compared.
  std::vector<std::string> rows = again.Ask("history " + ann);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"Thank you", "Welcome to the class"}));
}

// A receiver whose file stops taking bytes in the middle of the transfer shows the error, and the
// sender is told: its window shows the cancel and closes.
class FileReceiveFaults : public FileTransferRoad {};

TEST_F(FileReceiveFaults, AReceiverThatCannotWriteShowsTheErrorAndTheSenderSeesTheCancel) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  ASSERT_TRUE(LogIn());
  Peer bob(directory_.Address(), "bob", "pw-bob");
  ASSERT_TRUE(bob.AwaitLine("", "online"));
  const std::string ann = std::to_string(annId_);
  ASSERT_TRUE(BefriendOnline(bob));
  const std::string source = TestEnv::Root() + "/term paper.pdf";
  TestEnv::WriteFile(source, std::string(4 * 1024 * 1024, 'p'));
  HWND sending = Offer(source);
  ASSERT_TRUE(sending);
  ASSERT_TRUE(bob.AwaitLine("filestate " + ann, "0"));
  ASSERT_EQ(bob.Ask("fileaccept " + ann).size(), 1u);
  // Under way: the sender has been asked for blocks.
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return ViewOf(sending)->Info().done > 0; }));
  ASSERT_TRUE(bob.AwaitLine("filejam " + ann, "ok"));
  EXPECT_TRUE(bob.AwaitLine("notices", "could not be read or written"));
  // Told by bob's cancel, not by ten seconds of silence.
  EXPECT_TRUE(CoreTest::PumpUntil([&] {
    for (const auto& d : messenger_->Received())
      if (d.Header().type == MSGR::FileTransCancelT<MSGR::MsgrData>::kType && d.Header().sender == bobId_) return true;
    return false;
  }));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(sending); }));
  EXPECT_TRUE(bob.AwaitLine("filestate " + ann, "none"));
}

}  // namespace
}  // namespace ChatTest

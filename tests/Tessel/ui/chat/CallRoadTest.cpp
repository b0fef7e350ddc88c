// Calls between two whole clients: ann (this process) invites bob (ChatPeer) from her chat window;
// the call runs over the NAT-traversal test server, directly or through its relay, with generated
// microphones (ann's tone 440 Hz, bob's 660 Hz) and cameras on both sides, and what each side's
// remote tile played and showed is read back.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CallProbe.h"
#include "ChatProbe.h"
#include "RoadFixture.h"
#include "Common/LanguageTable.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/ui/chat/P2PView.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"

namespace ChatTest {
namespace {

const double kAnnsTone = 440, kBobsTone = 660;
// H.264 at the call's rate keeps the picture's shapes; colours may be a few steps off per byte.
const double kPictureTolerance = 12;

std::vector<std::wstring> Wide(const std::vector<std::string>& lines) {
  std::vector<std::wstring> wide;
  for (const std::string& line : lines) wide.push_back(Platform::Utf8ToWide(line));
  return wide;
}

CallTest::ShownPicture ParseSeen(const std::vector<std::string>& answer) {
  CallTest::ShownPicture shown;
  if (answer.size() != 1 || answer.front() == "none") return shown;
  char* end = nullptr;
  shown.number = std::strtoll(answer.front().c_str(), &end, 10);
  shown.meanError = std::strtod(end, nullptr);
  return shown;
}

class CallRoad : public ChatRoad {
 protected:
  void TearDown() override {
    bob_.reset();
    CallTest::RemoveMedia();
    ChatRoad::TearDown();
  }

  // Both clients online and friends, the traversal server among the directory's entries, each
  // client's chat window with the other open.
  void Meet(bool dropHandshakes) {
    TestServers::StunServer::Options options;
    options.dropHandshakes = dropHandshakes;
    stun_ = std::make_unique<TestServers::StunServer>(options);
    directory_.AddEntry(L"STUN", Platform::Utf8ToWide(stun_->Address().ToString()), 9);
    played_ = CallTest::InstallMedia(kAnnsTone);
    ASSERT_TRUE(LogIn());
    bob_ = std::make_unique<Peer>(directory_.Address(), "bob", "pw-bob");
    ASSERT_TRUE(bob_->AwaitLine("", "online"));
    ann_ = std::to_string(annId_);
    ASSERT_EQ(bob_->Ask("media " + std::to_string(static_cast<int>(kBobsTone))), std::vector<std::string>{"ok"});
    ASSERT_TRUE(BefriendOnline(*bob_));
    // The messenger server relays to bob once his presence told it where he is.
    Netlib::SocketAddress endpoint;
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Endpoint(bobId_, endpoint); }));
    chat_ = OpenChat(bobId_);
    ASSERT_TRUE(chat_);
    ASSERT_TRUE(bob_->AwaitLine("open " + ann_, "ok"));
  }
  // Ann's invitation of the kind (1 voice, 2 video), until bob's page shows it received.
  void Invite(int type) {
    ASSERT_TRUE(Command(chat_, type == 1 ? "CMD_VOIP" : "CMD_VIDEO", HTMLCMD_COMMAND));
    ASSERT_TRUE(bob_->AwaitLine("invitation " + ann_, "state=2 type=" + std::to_string(type) + " direction=2"));
    EXPECT_EQ(View(chat_).InvitePage().Invitation().state, CChatPage_Invite::kSent);
  }
  // Both call windows connected with their media running.
  void Connected(int type) {
    ASSERT_TRUE(CoreTest::PumpUntil([&] {
      CChat_P2PView* call = CallTest::CallView(bobId_);
      return call && call->MediaOpen();
    }));
    EXPECT_EQ(CallTest::CallView(bobId_)->Type(), type);
    EXPECT_EQ(CallTest::CallView(bobId_)->Direction(), 1);
    EXPECT_TRUE(bob_->AwaitLine("call " + ann_, std::to_string(type) + " 2 1"));
  }
  // Ann writes to bob until his window shows it. Two notices in a row show only the first: a
  // message between lets the next outcome be told.
  void Say(const std::wstring& text) {
    Type(chat_, text);
    ASSERT_TRUE(Command(chat_, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
    ASSERT_TRUE(bob_->AwaitLine("shown " + ann_, Platform::WideToUtf8(text)));
  }
  // Presses a button of a page ann sees and serves her windows until `done`, questions answered OK
  // (a frame asks its close question from its queue, after the press).
  bool Press(HWND page, const char* id, const std::function<bool()>& done) {
    Platform::ScopedDialogHook ok([](const Platform::DialogRequest&) -> INT_PTR { return IDOK; });
    return PageCommand(page, id, HTMLCMD_BUTTON_CLICK) && CoreTest::PumpUntil(done);
  }
  bool AnnHears(double hz) {
    return CoreTest::PumpUntil([&] { return std::abs(played_->DominantHz(200) - hz) <= 10; });
  }
  bool BobSees(const std::vector<std::string>& answer, int64_t after) {
    const CallTest::ShownPicture shown = ParseSeen(answer);
    return shown.number > after && shown.meanError <= kPictureTolerance;
  }
  // Both call windows closed and both chat windows telling the call's length; the lengths agree.
  void BothEnded(int type) {
    EXPECT_TRUE(CoreTest::PumpUntil([&] { return CallTest::CallView(bobId_) == nullptr; }));
    EXPECT_TRUE(bob_->AwaitLine("call " + ann_, "none"));
    int annsLength = -1, bobsLength = -1;
    EXPECT_TRUE(CoreTest::PumpUntil([&] { return (annsLength = CallTest::EndedCallLength(Lines(chat_), type)) >= 0; }))
        << ::testing::PrintToString(Lines(chat_));
    EXPECT_TRUE(TestEnv::WaitFor([&] {
      return (bobsLength = CallTest::EndedCallLength(Wide(bob_->Ask("lines " + ann_)), type)) >= 0;
    }));
    EXPECT_LE(std::abs(annsLength - bobsLength), 2) << annsLength << " " << bobsLength;
  }

  std::unique_ptr<TestServers::StunServer> stun_;
  std::shared_ptr<CallTest::PlayedSound> played_;
  std::unique_ptr<Peer> bob_;
  std::string ann_;
  HWND chat_ = nullptr;
};

TEST_F(CallRoad, AVoiceCallCarriesEachSidesToneToTheOtherAndEndsAtBothWhenTheCallerHangsUp) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  Meet(false);
  Invite(1);
  ASSERT_EQ(bob_->Ask("accept " + ann_), std::vector<std::string>{"ok"});
  Connected(1);
  EXPECT_FALSE(CallTest::CallView(bobId_)->CameraOpen());

  EXPECT_TRUE(AnnHears(kBobsTone));
  EXPECT_TRUE(bob_->AwaitLine("heard", std::to_string(static_cast<int>(kAnnsTone))));
  Say(L"Can you hear me?");

  ASSERT_TRUE(Press(CallTest::CallView(bobId_)->m_hWnd, "BTN_HANGUP", [&] { return !CallTest::CallView(bobId_); }));
  BothEnded(1);
}

TEST_F(CallRoad, AVideoCallThroughTheRelayShowsEachSidesCameraAtTheOtherAndEndsWhenTheCalleeHangsUp) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  Meet(true);
  Invite(2);
  ASSERT_EQ(bob_->Ask("accept " + ann_), std::vector<std::string>{"ok"});
  Connected(2);

  // Bob's remote tile shows ann's camera, its frame numbers rising; and ann's shows bob's.
  int64_t first = -1;
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    const std::vector<std::string> seen = bob_->Ask("seen " + ann_);
    if (BobSees(seen, -1)) first = ParseSeen(seen).number;
    return first >= 0;
  })) << ::testing::PrintToString(bob_->Ask("seen " + ann_));
  EXPECT_TRUE(TestEnv::WaitFor([&] { return BobSees(bob_->Ask("seen " + ann_), first); }));
  CallTest::ShownPicture mine;
  EXPECT_TRUE(CoreTest::PumpUntil([&] {
    mine = CallTest::Shown(CallTest::CallView(bobId_)->RemoteTile());
    return mine.number >= 0;
  }));
  EXPECT_LE(mine.meanError, kPictureTolerance);
  EXPECT_TRUE(AnnHears(kBobsTone));
  EXPECT_GT(stun_->Relayed().size(), 0u);
  Say(L"I can see you.");

  ASSERT_EQ(bob_->Ask("hangup " + ann_), std::vector<std::string>{"ok"});
  BothEnded(2);
}

TEST_F(CallRoad, ARejectedOrCancelledInvitationOpensNoCallWindowAndTellsBothSides) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  Meet(false);
  auto bobShows = [&](const wchar_t* key) {
    return bob_->AwaitLine("lines " + ann_, Platform::WideToUtf8(GetLanguageTable().GetText(key)));
  };
  auto annShows = [&](const wchar_t* key) {
    return CoreTest::PumpUntil([&] {
      for (const std::wstring& line : Lines(chat_))
        if (line == GetLanguageTable().GetText(key)) return true;
      return false;
    });
  };

  Invite(1);
  ASSERT_EQ(bob_->Ask("reject " + ann_), std::vector<std::string>{"ok"});
  EXPECT_TRUE(annShows(L"MSG_CHAT_INVITEREJECT"));
  EXPECT_TRUE(bobShows(L"MSG_CHAT_INVITEREJECT2"));
  EXPECT_TRUE(bob_->AwaitLine("invitation " + ann_, "state=0"));
  EXPECT_EQ(View(chat_).InvitePage().Invitation().state, CChatPage_Invite::kIdle);

  Say(L"Later, then?");
  Invite(2);
  ASSERT_TRUE(Press(View(chat_).InvitePage().m_hWnd, "BTN_CANCEL", [&] {
    return View(chat_).InvitePage().Invitation().state == CChatPage_Invite::kIdle;
  }));
  EXPECT_TRUE(annShows(L"MSG_CHAT_INVITECANCEL2"));
  EXPECT_TRUE(bobShows(L"MSG_CHAT_INVITECANCEL"));
  EXPECT_TRUE(bob_->AwaitLine("invitation " + ann_, "state=0"));
  EXPECT_EQ(CallTest::CallView(bobId_), nullptr);
  EXPECT_EQ(bob_->Ask("call " + ann_), std::vector<std::string>{"none"});
}

}  // namespace
}  // namespace ChatTest

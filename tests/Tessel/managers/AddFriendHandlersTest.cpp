#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "Platform/user/User.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/ChatView.h"
#include "support/TestSupport.h"

namespace ContactsTest {
namespace {

class AddFriendHandlers : public ContactsCore {
 protected:
  // Hands the manager a notice from `from`, as the core does with one that no window took.
  void Receive(int from, int kind, const std::wstring& body) {
    MsgrMgr::AddFriendNotice notice;
    notice.Reset();
    notice.sender = kind;
    notice.body = body;
    MSGR::MsgrHeader header{};
    header.sender = from;
    header.target = kLin;
    header.type = MsgrMgr::AddFriendNotice::kType;
    MSGR::WriteMsgrHeader(header, notice.header);
    LRESULT result = -1;
    int handled = 0;
    ASSERT_TRUE(mgr_->ProcessWindowMessage(nullptr, notice.GetType(), reinterpret_cast<WPARAM>(&notice),
                                           reinterpret_cast<LPARAM>(&handled), result, 0));
    EXPECT_EQ(result, 0);
  }
  std::wstring Notice(int from, const wchar_t* type, const wchar_t* accept, const wchar_t* text = L"") {
    const MsgrMgr::NoticeSender sender{from == kAnn ? L"Ann Lee" : L"Bob Ray", from == kAnn ? L"ann" : L"bob"};
    return MsgrMgr::MakeAddFriendXml(sender, L"id-" + std::to_wstring(++ids_), type, text, accept);
  }
  std::vector<DB::tMessage> Stored(int peer, int kind) { return CommonMgr::Instance()->funcDB_GetMessages(peer, kind); }
  std::vector<MsgrMgr::AddFriendNotice> Answers() {
    CoreTest::Pump();
    return Sent<MsgrMgr::AddFriendNotice>();
  }
  HWND Chat(int user) { return core_->QueryFrame(CChatView::kFrameKind, user, 0, nullptr); }

  MsgrMgr* mgr_ = MsgrMgr::Instance();
  int ids_ = 0;
};

TEST_F(AddFriendHandlers, ARequestFromAStoredFriendIsStoredAndMarkedReadWithoutADialog) {
  StoreFriend(kAnn);
  DialogActor actor([](HWND dialog) { Press(dialog, "OK"); });
  Receive(kAnn, MsgrMgr::kAddFriendRequest, Notice(kAnn, L"request", L"true", L"hello"));
  EXPECT_FALSE(actor.Ran());
  const auto rows = Stored(kAnn, MsgrMgr::kAddFriendRequest);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].is_read);
  EXPECT_TRUE(Answers().empty());
}

TEST_F(AddFriendHandlers, ARequestDialogClosedWithoutOkAnswersFalseAndAddsNobody) {
  std::wstring shownName, shownText;
  DialogActor actor([&](HWND dialog) {
    shownName = Field(dialog, "invite_email");
    shownText = Field(dialog, "invite_message");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  // A text holding the end of a CDATA section reaches the dialog whole.
  Receive(kBob, MsgrMgr::kAddFriendRequest, Notice(kBob, L"request", L"true", L"be my friend ]]> <now>"));
  EXPECT_TRUE(actor.Ran());
  EXPECT_EQ(shownName, L"Bob Ray");
  EXPECT_EQ(shownText, L"be my friend ]]> <now>");
  ASSERT_TRUE(AwaitSent(7036, 1));
  const auto answer = Answers()[0];
  EXPECT_EQ(answer.sender, MsgrMgr::kAddFriendAck);
  EXPECT_NE(answer.body.find(L"accept=\"false\""), std::wstring::npos);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(answer).target), kBob);
  EXPECT_FALSE(IsStored(kBob));
  EXPECT_TRUE(Stored(kBob, MsgrMgr::kAddFriendRequest)[0].is_read);
}

TEST_F(AddFriendHandlers, AnAcceptedRequestAddsTheRequesterOnlyWhenAskedToAcceptBack) {
  for (const bool acceptsBack : {false, true}) {
    DialogActor actor([](HWND dialog) { Press(dialog, "OK"); });
    Receive(kAnn, MsgrMgr::kAddFriendRequest, Notice(kAnn, L"request", acceptsBack ? L"TRUE" : L"false"));
    EXPECT_TRUE(actor.Ran());
    EXPECT_EQ(IsStored(kAnn), acceptsBack);
  }
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.fullname, L"Ann Lee");
  EXPECT_TRUE(Chat(kAnn));
  ASSERT_TRUE(AwaitSent(7036, 3));  // two acceptances, then the "msg" of the add
  const auto sent = Answers();
  EXPECT_NE(sent[0].body.find(L"accept=\"true\""), std::wstring::npos);
  EXPECT_EQ(sent[2].sender, MsgrMgr::kAddFriendMsg);
}

TEST_F(AddFriendHandlers, AnUnsolicitedAcceptanceOrAddNoticeAddsNobody) {
  // The own settings ask for requests, and no request went to Ann.
  Receive(kAnn, MsgrMgr::kAddFriendAck, Notice(kAnn, L"ack", L"true"));
  Receive(kAnn, MsgrMgr::kAddFriendMsg, Notice(kAnn, L"msg", nullptr));
  EXPECT_FALSE(IsStored(kAnn));
  EXPECT_EQ(directory_.Requests(7414), 0);
  EXPECT_EQ(frame_->Of(8605).size(), 1u);  // the "msg" notice is still announced
  EXPECT_TRUE(Stored(kAnn, MsgrMgr::kAddFriendAck)[0].is_read);
}

class AddFriendHandlersOpenToAll : public AddFriendHandlers {
 protected:
  int SelfFlags() const override { return 0; }
};

TEST_F(AddFriendHandlersOpenToAll, AnAddNoticeAddsTheSenderWhenTheOwnSettingsLetAnyoneAdd) {
  Receive(kAnn, MsgrMgr::kAddFriendMsg, Notice(kAnn, L"msg", nullptr));
  DB::tFriend row;
  ASSERT_TRUE(IsStored(kAnn, &row));
  EXPECT_EQ(row.fullname, L"Ann Lee");
  frame_->deliveries.clear();
  Receive(kAnn, MsgrMgr::kAddFriendMsg, Notice(kAnn, L"msg", nullptr));  // a friend already
  EXPECT_TRUE(frame_->Of(8605).empty());
}

TEST_F(AddFriendHandlers, ADelNoticeClosesTheChatAndDeletesTheRowAlsoForAStranger) {
  StoreFriend(kAnn);
  ASSERT_TRUE(MsgrMgr::Instance()->OpenChatById(kAnn, nullptr));
  Receive(kAnn, MsgrMgr::kAddFriendDel, Notice(kAnn, L"del", nullptr));
  CoreTest::Pump();
  EXPECT_FALSE(Chat(kAnn));
  EXPECT_FALSE(IsStored(kAnn));
  // The chat window announces its peer when it opens and closes; the stranger's removal comes last.
  frame_->deliveries.clear();
  Receive(kBob, MsgrMgr::kAddFriendDel, Notice(kBob, L"del", nullptr));
  ASSERT_EQ(frame_->Of(8605).size(), 1u);
  EXPECT_EQ(frame_->Of(8605)[0].value, 0);
}

TEST_F(AddFriendHandlers, ADatabaseErrorIsLoggedUnderTheHandlerWhichStillAnnouncesTheChange) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  StoreFriend(kAnn);
  LocalDB::Instance().Shutdown();
  Receive(kAnn, MsgrMgr::kAddFriendDel, Notice(kAnn, L"del", nullptr));
  EXPECT_EQ(log.Find(L"MsgrMgr::OnMsgrData_RemoveFriend()", L"Error").size(), 1u);
  EXPECT_EQ(frame_->Of(8605).size(), 1u);
}

TEST_F(AddFriendHandlers, OlderMessagesTakeTheNameFromTheDirectoryAndAreNotStored) {
  std::wstring shownName;
  {
    DialogActor actor([&](HWND dialog) {
      shownName = Field(dialog, "invite_email");
      Press(dialog, "CANCEL");
    });
    MSGR::AddFriendReqT<MSGR::MsgrData> request;
    request.Reset();
    request.sender = kBob;
    request.request_text = L"hi";
    request.flag = 1;
    LRESULT result = -1;
    const WPARAM data = reinterpret_cast<WPARAM>(&request);
    EXPECT_TRUE(mgr_->ProcessWindowMessage(nullptr, request.GetType(), data, 0, result, 0));
    EXPECT_TRUE(actor.Ran());
  }
  EXPECT_EQ(shownName, L"Bob Ray");
  ASSERT_TRUE(AwaitSent(7036, 1));
  EXPECT_NE(Answers()[0].body.find(L"accept=\"false\""), std::wstring::npos);

  MSGR::AddFriendAckT<MSGR::MsgrData> ack;  // nobody asked Ann
  ack.Reset();
  ack.sender = kAnn;
  ack.accepted = 1;
  LRESULT result = -1;
  EXPECT_TRUE(mgr_->ProcessWindowMessage(nullptr, ack.GetType(), reinterpret_cast<WPARAM>(&ack), 0, result, 0));
  EXPECT_FALSE(IsStored(kAnn));
  EXPECT_TRUE(Stored(kBob, MsgrMgr::kAddFriendRequest).empty());
}

TEST_F(AddFriendHandlers, ANoticeThatDoesNotParseStaysUnread) {
  Receive(kBob, MsgrMgr::kAddFriendRequest, L"<addfriend id=\"broken\" type=\"request\"");
  const auto rows = Stored(kBob, MsgrMgr::kAddFriendRequest);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].is_read);
}

}  // namespace
}  // namespace ContactsTest

// The group chat window of "lin" against the test servers: the group and its members from the
// local database, messages sent to the group and kept for the absent, messages from members (and
// from nobody else) shown and stored, the buttons, and the window's end.
#include <algorithm>
#include <cstring>

#include "ChatFixture.h"
#include "Common/ConfigMgr.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/ui/chat/GroupView.h"

namespace ChatTest {
namespace {

using htmlayout::dom::element;
using ContactsTest::kCid;
typedef CGroupView::GroupMessage GroupMessage;

const int kGroup = 31, kOtherGroup = 32;

class GroupChatWindow : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    GetAppConfig()->SetString(L"config", L"savegroupmsg", L"true");
    core_->SendOnline(0);  // the server learns the client's endpoint
    Netlib::SocketAddress endpoint;
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Endpoint(kLin, endpoint); }));
    DB::tGroup group;
    group.group_id = kGroup;
    group.group_name = L"Reading circle";
    group.group_descp = L"One chapter a week";
    LocalDB::Instance().Insert(group);
    StoreMember(kLin, L"Lin", true, 1);
    StoreMember(kAnn, L"Ann", true);
    StoreMember(kBob, L"Bob", false);
  }
  static void StoreMember(int user, const std::wstring& name, bool online, int role = 0) {
    DB::tGroupMember member;
    member.group_id = kGroup;
    member.user_id = user;
    member.showname = name;
    member.fullname = name + L" Example";
    member.online = online;
    member.group_role = role;
    LocalDB::Instance().Insert(member);
  }
  HWND OpenGroup() {
    HWND frame = CGroupFrame::OpenFrame(nullptr, kGroup, 0, nullptr, SW_SHOW);
    if (frame) CoreTest::PumpUntil([&] { return ControlWindow(frame) && Root(frame).find_first("[id='CTRL_MEMBERS'] option"); });
    return frame;
  }
  static element Root(HWND frame) { return element::root_element(ViewWindow(frame)); }
  static std::vector<std::wstring> MemberRows(HWND frame) {
    std::vector<std::wstring> rows;
    for (const element& row : Root(frame).find_all("[id='CTRL_MEMBERS'] option"))
      rows.push_back(row.attribute("member_id") + L":" + row.attribute("presence"));
    return rows;
  }
  // A group message as the server relays it: from `sender`, naming `claimed` in its body.
  static GroupMessage Message(int sender, int group, const std::wstring& text, int claimed = 0) {
    GroupMessage message;
    message.sender = claimed ? claimed : sender;
    message.group = group;
    message.body = L"<text id=\"" + std::to_wstring(sender) + L"-" + text + L"\"><![CDATA[" + text + L"]]></text>";
    return message;
  }
  // Relayed by the server and taken in by the client (acknowledged).
  void Relay(GroupMessage message, int sender) {
    const size_t acks = messenger_->Acks().size();
    ASSERT_NE(messenger_->Inject(kLin, message, sender), 0);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return messenger_->Acks().size() > acks; }));
    CoreTest::Pump();
  }
  bool Shows(HWND frame, int member, const std::wstring& text) {
    for (const Item& item : Items(frame))
      if (item.member == member && item.text.find(text) != std::wstring::npos) return true;
    return false;
  }
};

TEST_F(GroupChatWindow, AGroupTheDatabaseDoesNotHoldOpensNoWindow) {
  EXPECT_EQ(CGroupFrame::OpenFrame(nullptr, kOtherGroup, 0, nullptr, SW_SHOW), nullptr);
  // Nor does a message for it, whoever sends it.
  Relay(Message(kAnn, kOtherGroup, L"anyone here?"), kAnn);
  EXPECT_EQ(core_->QueryFrame(CGroupView::kFrameKind, kOtherGroup, 0, nullptr), nullptr);
  EXPECT_TRUE(StoredSenders(kOtherGroup, 4).empty());
}

TEST_F(GroupChatWindow, TheGroupAndItsMembersShowWithPresenceOnlineFirst) {
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  EXPECT_EQ(Root(frame).find_first("[id='TEXT_GROUPNAME']").text(), L"Reading circle");
  EXPECT_EQ(Root(frame).find_first("[id='TEXT_NOTICE']").text(), L"One chapter a week");
  EXPECT_EQ(MemberRows(frame), (std::vector<std::wstring>{std::to_wstring(kAnn) + L":online",
                                                          std::to_wstring(kLin) + L":online",
                                                          std::to_wstring(kBob) + L":offline"}));
  std::wstring count = Text(L"TITLE_GROUPMEMBERLIST");
  count.replace(count.find(L"%ALL%"), 5, L"3");
  count.replace(count.find(L"%ONLINE%"), 8, L"2");
  EXPECT_EQ(Root(frame).find_first("[id='TEXT_MEMBERS']").text(), count);
  // Bob comes online: the presence change that is stored for every membership reaches the list.
  DB::tGroupMember bob;
  bob.group_id = kGroup;
  bob.user_id = kBob;
  ASSERT_TRUE(LocalDB::Instance().Find(bob));
  bob.online = true;
  bob.status = 1;
  LocalDB::Instance().Update(bob);
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = kBob;
  EXPECT_EQ(Deliver(frame, changed), 0);
  EXPECT_EQ(MemberRows(frame), (std::vector<std::wstring>{std::to_wstring(kAnn) + L":online",
                                                          std::to_wstring(kBob) + L":busy",
                                                          std::to_wstring(kLin) + L":online"}));
}

TEST_F(GroupChatWindow, ATypedMessageGoesToTheGroupOnceAndIsKeptHereAndAtTheDirectory) {
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  const int stores = directory_.Requests(ROOT::StoreMessagesT<ROOT::RootData>::kType);
  Type(frame, L"Chapter three for Monday");
  ASSERT_TRUE(Command(frame, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
  ASSERT_TRUE(AwaitSent(GroupMessage::kType, 1));
  std::vector<TestServers::MessengerServer::Datagram> sent;
  for (const auto& d : messenger_->Received())
    if (d.Header().type == GroupMessage::kType && d.Header().kind != MSGR::kMsgrAck) sent.push_back(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Header().sender, kLin);
  EXPECT_EQ(sent[0].Header().target, kGroup);
  const GroupMessage out = Sent<GroupMessage>()[0];
  EXPECT_EQ(out.group, kGroup);
  EXPECT_EQ(out.sender, kLin);
  EXPECT_NE(out.body.find(L"Chapter three for Monday"), std::wstring::npos);
  EXPECT_TRUE(Shows(frame, kLin, L"Chapter three for Monday"));
  EXPECT_EQ(StoredSenders(kGroup, 4), std::vector<int>{kLin});
  ASSERT_TRUE(CoreTest::PumpUntil(
      [&] { return directory_.Requests(ROOT::StoreMessagesT<ROOT::RootData>::kType) > stores; }));
  ROOT::StoreMessagesT<ROOT::RootData> kept;
  const std::vector<uint8_t> raw = directory_.LastRequest(ROOT::StoreMessagesT<ROOT::RootData>::kType);
  ASSERT_TRUE(ROOT::LoadData(kept, raw.data(), raw.size()));
  ASSERT_EQ(kept.messages.size(), 1u);
  EXPECT_EQ(kept.messages[0].msg_tp, 4);
  EXPECT_EQ(kept.messages[0].to_id, kGroup);
  EXPECT_EQ(kept.messages[0].context, out.body);
}

// Only members speak: the header's sender decides, not the id the body names.
TEST_F(GroupChatWindow, MembersMessagesAreShownAndStoredAndNobodyElsesAre) {
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  Relay(Message(kAnn, kGroup, L"Hello all"), kAnn);
  EXPECT_TRUE(Shows(frame, kAnn, L"Hello all"));
  const std::vector<Item> items = Items(frame);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().name, L"Ann");
  Relay(Message(kCid, kGroup, L"I am Ann, honest", kAnn), kCid);
  Relay(Message(kAnn, kOtherGroup, L"wrong room"), kAnn);
  EXPECT_EQ(Items(frame).size(), items.size());
  EXPECT_EQ(StoredSenders(kGroup, 4), std::vector<int>{kAnn});
}

TEST_F(GroupChatWindow, TheButtonsOpenTheGroupsSettingsAndLeavingTheGroupClosesTheWindow) {
  HWND frame = OpenGroup();
  ASSERT_TRUE(frame);
  EXPECT_EQ(Root(frame).find_first("body").attribute("admin"), L"true");
  ASSERT_TRUE(Command(frame, "CMD_GROUPINVITE", HTMLCMD_COMMAND));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return core_->QueryFrame(3004, kGroup, 0, nullptr) != nullptr; }));
  // The user is taken out of the group: the window goes with the next change of the group.
  DB::tGroupMember own;
  own.group_id = kGroup;
  own.user_id = kLin;
  LocalDB::Instance().Delete(own);
  UI::GroupInfoChangedT<UI::UiData> changed;
  changed.group_id = kGroup;
  EXPECT_EQ(Deliver(frame, changed), 1);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame); }));
}

}  // namespace
}  // namespace ChatTest

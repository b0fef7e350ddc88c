// The class invitation window on the meeting window of the fixture, with the contacts in the
// user's database and the messenger test server taking the invitations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "servers/messenger/MessengerServer.h"

namespace MeetWindowTest {
namespace {

using htmlayout::dom::element;
typedef CMeetView_InviteSend::InviteRecord InviteRecord;
typedef CMeetView_InviteSend::List List;

// A contact as the lists see one: who, where, and on what.
struct Contact {
  int id;
  const wchar_t* name;
  bool online = true;
  int device = 1;
};

void Profile(DB::UserProfile& person, const Contact& c) {
  person.fullname = c.name;
  person.email = std::wstring(c.name) + L"@school";
  person.online = c.online;
  person.device = c.device;
}

void StoreFriend(const Contact& c, const std::wstring& category, const std::wstring& realname = L"",
                 const std::wstring& nickname = L"") {
  DB::tFriend row;
  row.friend_id = c.id;
  Profile(row, c);
  row.cataname = category;
  row.realname = realname;
  row.nickname = nickname;
  CommonMgr::Instance()->funcDB_AppendFriend(row);
}

class InviteSendWindow : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    NetHelper::InitWs2();
    ASSERT_TRUE(Open(5));
    Join(kSelf, 0, {{kSelf, 1, -1, L"Lin Wu"}, {kAnn, 1, -1, L"Ann Lee"}});
    messenger_ = std::make_unique<TestServers::MessengerServer>();
    net_ = core_->NewMsgrNet(false);
    Netlib::SocketAddress local(0x7F000001, 0);
    const SOCKET s = NetHelper::CreateUdpSocket(&local);
    ASSERT_NE(s, INVALID_SOCKET);
    net_->Attach(s);
    core_->SetMsgrNet(net_, messenger_->UdpAddress(), messenger_->Id());
  }
  void TearDown() override {
    if (side_ && IsWindow(side_)) {
      core_->CloseFrame(side_);
      CoreTest::PumpUntil([&] { return !IsWindow(side_); });
    }
    if (net_) net_->Close();
    core_->SetMsgrNet(nullptr, Netlib::SocketAddress(), 0);
    Fixture::TearDown();
  }

  void OpenWindow() {
    side_ = CMeetView_InviteSend::ShowFrame(Frame(), MeetingId(), &View(), nullptr, SW_HIDE);
    ASSERT_TRUE(side_);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Side().ListOf(CMeetView_InviteSend::kFriends).m_hWnd != nullptr; }));
    CoreTest::Pump();
  }
  CMeetView_InviteSend& Side() { return *ViewOf<CMeetView_InviteSend>(side_); }
  element Root() { return Side().GetRootElement(); }
  HWND ListWindow(List list) { return Side().ListOf(list).m_hWnd; }

  // The rows' ids and first-column texts, in display order.
  std::vector<int> Ids(List list) {
    std::vector<int> ids;
    const int rows = static_cast<int>(SendMessageW(ListWindow(list), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      LVITEMW item{};
      item.mask = LVIF_PARAM;
      item.iItem = row;
      SendMessageW(ListWindow(list), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      ids.push_back(static_cast<int>(item.lParam));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::wstring TextOf(List list, int id) {
    const std::shared_ptr<NVListItem> item = Side().ListOf(list).FindItem(id);
    return item ? item->text : std::wstring();
  }
  void SetSelected(List list, int row, bool selected) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = selected ? LVIS_SELECTED : 0;
    SendMessageW(ListWindow(list), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  // Selects the first `count` rows.
  void Select(List list, int count) {
    for (int row = 0; row < count; ++row) SetSelected(list, row, true);
  }
  void Choose(const char* select, const wchar_t* name) {
    element chosen;
    for (const element& option : Root().find_all("select[id='%s'] option", select)) {
      if (option.attribute("name") == name) chosen = option;
    }
    ASSERT_TRUE(chosen.is_valid()) << select;
    ASSERT_TRUE(Platform::HtmlDriver::ChooseOption(chosen));
    CoreTest::Pump();
  }
  void Press(const char* id) {
    ASSERT_TRUE(Platform::HtmlDriver::Click(Root().find_first("#%s", id))) << id;
    CoreTest::Pump();
  }
  void FriendChanged(int id) {
    UI::FriendInfoChangedT<UI::UiData> changed;
    changed.friend_id = id;
    int answer = -1;
    core_->PerformData(Side().m_hWnd, &changed, &answer);
    EXPECT_EQ(answer, 0) << "other windows still take the change";
  }
  // The invitations the messenger server received, each with its target.
  std::vector<std::pair<int, InviteRecord>> Invitations() {
    std::vector<std::pair<int, InviteRecord>> found;
    for (const auto& d : messenger_->Received()) {
      const MSGR::MsgrHeader h = d.Header();
      InviteRecord record;
      if (h.type != InviteRecord::kType || h.kind == MSGR::kMsgrAck) continue;
      if (MSGR::LoadData(record, d.bytes.data(), d.bytes.size())) found.emplace_back(h.target, record);
    }
    return found;
  }

  std::unique_ptr<TestServers::MessengerServer> messenger_;
  boost::shared_ptr<MSGR::MsgrNet> net_;
  HWND side_ = nullptr;
};

TEST_F(InviteSendWindow, ListsOnlyOnlineContactsOnAComputerOrTheWebWhoAreNotInTheClass) {
  const std::wstring home = Text(L"FRDTREE_CATA_DEFAULT");
  StoreFriend({kAnn, L"ann"}, L"");                        // in the class
  StoreFriend({100, L"cy"}, L"", L"Cy Real", L"Cyclone");  // no category: the default one
  StoreFriend({101, L"di", true, 0}, home, L"", L"Didi");
  StoreFriend({102, L"ed", false}, home);
  StoreFriend({103, L"flo", true, 2}, home);
  StoreFriend({104, L"gus"}, L"Colleagues");
  OpenWindow();

  EXPECT_EQ(Side().Category(), home);
  EXPECT_EQ(Ids(CMeetView_InviteSend::kFriends), (std::vector<int>{100, 101}));
  EXPECT_EQ(TextOf(CMeetView_InviteSend::kFriends, 100), L"Cy Real(cy@school)") << "the real name first";
  EXPECT_EQ(TextOf(CMeetView_InviteSend::kFriends, 101), L"Didi(di@school)") << "then the remark name";
  EXPECT_EQ(GetDlgCtrlID(ListWindow(CMeetView_InviteSend::kFriends)), 1402);

  Choose("CTRL_CATAINDEX", L"Colleagues");
  EXPECT_EQ(Side().Category(), L"Colleagues");
  EXPECT_EQ(Ids(CMeetView_InviteSend::kFriends), (std::vector<int>{104}));
  EXPECT_EQ(TextOf(CMeetView_InviteSend::kFriends, 104), L"gus(gus@school)") << "else the full name";
}

TEST_F(InviteSendWindow, GroupsAndDepartmentsListTheirMembersOnceChosen) {
  DB::tGroup group;
  group.group_id = 31;
  group.group_name = L"Chess \"club\"";
  LocalDB::Instance().Insert(group);
  for (const Contact& c : {Contact{kAnn, L"ann"}, Contact{200, L"hal"}, Contact{201, L"ivy", false}}) {
    DB::tGroupMember member;
    member.group_id = 31;
    member.user_id = c.id;
    Profile(member, c);
    LocalDB::Instance().Insert(member);
  }
  for (const auto& [id, parent, name] : std::vector<std::tuple<int, int, std::wstring>>{
           {1, 0, L"School"}, {2, 1, L"Science [lab]"}, {3, 0, L"Office"}}) {
    DB::tDepartment d;
    d.department_id = id;
    d.parent_id = parent;
    d.department_name = name;
    LocalDB::Instance().Insert(d);
  }
  for (const Contact& c : {Contact{300, L"jo"}, Contact{301, L"kim", true, 2}}) {
    DB::tDepartmentMember member;
    member.department_id = 2;
    member.user_id = c.id;
    Profile(member, c);
    LocalDB::Instance().Insert(member);
  }
  OpenWindow();
  EXPECT_TRUE(Ids(CMeetView_InviteSend::kGroup).empty()) << "nothing until a group is chosen";
  EXPECT_EQ(Root().find_first("select[id='CTRL_GROUPINDEX'] > caption").text(), L"Chess \"club\"");

  Choose("CTRL_GROUPINDEX", L"Chess \"club\"");
  EXPECT_EQ(Side().GroupId(), 31);
  EXPECT_EQ(Ids(CMeetView_InviteSend::kGroup), (std::vector<int>{200}));

  const element school = Root().find_first("select[id='CTRL_DEPARTINDEX'] options");
  ASSERT_TRUE(school.is_valid()) << "a department with sub-departments heads a group of options";
  EXPECT_EQ(school.attribute("name"), L"School");
  EXPECT_EQ(school.find_first("caption").text(), L"School");
  Choose("CTRL_DEPARTINDEX", L"Science [lab]");
  EXPECT_EQ(Side().DepartmentId(), 2);
  EXPECT_EQ(Ids(CMeetView_InviteSend::kDepartment), (std::vector<int>{300}));
}

TEST_F(InviteSendWindow, FiftySelectedAreInvitedAndFiftyOneAreRefused) {
  const std::wstring home = Text(L"FRDTREE_CATA_DEFAULT");
  for (int id = 500; id < 551; ++id) StoreFriend({id, L"pupil"}, home);
  OpenWindow();
  ASSERT_EQ(Ids(CMeetView_InviteSend::kFriends).size(), 51u);
  TakeNotices();

  Select(CMeetView_InviteSend::kFriends, 51);
  Press("BTN_INVITE");
  std::wstring refused = Text(L"ERROR_SELECT_TOOMUCH");
  refused.replace(refused.find(L"%MAX%"), 5, L"50");
  EXPECT_EQ(TakeQuestions(), std::vector<std::wstring>{refused});
  CoreTest::Pump();
  EXPECT_TRUE(Invitations().empty());

  SetSelected(CMeetView_InviteSend::kFriends, 50, false);
  Press("BTN_INVITE");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Invitations().size() == 50; }));
  const auto [target, invite] = Invitations()[0];
  EXPECT_GE(target, 500);
  EXPECT_EQ(invite.sender, kSelf);
  EXPECT_EQ(invite.type, 0);
  EXPECT_EQ(invite.id, MeetingId());
  EXPECT_EQ(invite.svrid, static_cast<int>(View().GetConnectInfo().serverId));
  EXPECT_EQ(invite.meeting_text, View().GetConnectInfo().meetName);
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSG_MEET_INVITESENT") + L"(50)"});
}

TEST_F(InviteSendWindow, OfflineTheNoticeCountsButNothingIsSent) {
  StoreFriend({600, L"lu"}, L"");
  OpenWindow();
  TakeNotices();
  core_->SetClientState(Tessel::kOffline);
  Select(CMeetView_InviteSend::kFriends, 1);
  Press("BTN_INVITE");
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSG_MEET_INVITESENT") + L"(1)"});
  CoreTest::Pump();
  EXPECT_TRUE(Invitations().empty());
}

TEST_F(InviteSendWindow, AFriendComingOnlineJoinsOnlyOnAComputer) {
  const std::wstring home = Text(L"FRDTREE_CATA_DEFAULT");
  StoreFriend({700, L"max", false}, L"");
  StoreFriend({701, L"ned"}, home);
  OpenWindow();
  ASSERT_EQ(Ids(CMeetView_InviteSend::kFriends), (std::vector<int>{701}));

  StoreFriend({700, L"max", true, 0}, L"");
  FriendChanged(700);
  EXPECT_EQ(Ids(CMeetView_InviteSend::kFriends), (std::vector<int>{701})) << "the web client waits for a reload";
  StoreFriend({700, L"max", true, 1}, L"");
  FriendChanged(700);
  EXPECT_EQ(Ids(CMeetView_InviteSend::kFriends), (std::vector<int>{700, 701}));

  StoreFriend({701, L"ned", false}, home);
  FriendChanged(701);
  EXPECT_EQ(Ids(CMeetView_InviteSend::kFriends), (std::vector<int>{700, 701})) << "offline keeps the row";
}

}  // namespace
}  // namespace MeetWindowTest

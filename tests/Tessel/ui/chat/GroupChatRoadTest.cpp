// Three whole clients in one group through the test servers: this process is ann, two ChatPeer
// programs bob and cid. A message typed in one group window is shown in the others' (cid's window
// opened by its messenger manager) and stored once in every database.
#include <algorithm>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "Common/MD5.h"
#include "RoadFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/GroupView.h"
#include "support/TestSupport.h"

namespace ChatTest {
namespace {

class GroupChatRoad : public ChatRoad {
 protected:
  void SetUp() override {
    ChatRoad::SetUp();
    ROOT::GetUser3T<SmartData::IData> cid;
    cid.fullname = L"Cid Example";
    cidId_ = directory_.AddUser(L"cid", MD5HexString(L"pw-cid"), cid);
    ROOT::GroupInfoT<SmartData::IData> group;
    group.group_name = L"Reading circle";
    group.group_descp = L"One chapter a week";
    groupId_ = directory_.AddGroup(group);
    directory_.AddGroupMember(groupId_, annId_, L"Ann", 1);
    directory_.AddGroupMember(groupId_, bobId_, L"Bob");
    directory_.AddGroupMember(groupId_, cidId_, L"Cid");
    messenger_->SetGroup(groupId_, {annId_, bobId_, cidId_});
  }
  // The group window once the group and its members are stored here.
  HWND OpenGroup() {
    MsgrMgr::Instance()->StartReloadGroups(0);
    if (!CoreTest::PumpUntil([&] { return CommonMgr::Instance()->funcDB_GetGroupMembers(groupId_).size() == 3; }))
      return nullptr;
    HWND frame = CGroupFrame::OpenFrame(nullptr, groupId_, 0, nullptr, SW_SHOW);
    if (!frame || !CoreTest::PumpUntil([&] { return ControlWindow(frame) != nullptr; })) return nullptr;
    return frame;
  }
  bool Shows(HWND frame, int member, const std::wstring& text) {
    for (const Item& item : Items(frame))
      if (item.member == member && item.text.find(text) != std::wstring::npos) return true;
    return false;
  }

  int cidId_ = 0;
  int groupId_ = 0;
};

TEST_F(GroupChatRoad, AMessageInOneGroupWindowReachesTheOtherMembersAndIsStoredByEach) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  ASSERT_TRUE(LogIn());
  Peer bob(directory_.Address(), "bob", "pw-bob");
  Peer cid(directory_.Address(), "cid", "pw-cid");
  ASSERT_TRUE(bob.AwaitLine("", "online"));
  ASSERT_TRUE(cid.AwaitLine("", "online"));
  const std::string group = std::to_string(groupId_);
  const std::string ann = std::to_string(annId_);
  HWND window = OpenGroup();
  ASSERT_TRUE(window);
  // Bob keeps the group's window open; cid's is opened by its messenger manager on arrival.
  bob.Ask("reloadgroups");
  ASSERT_TRUE(bob.AwaitLine("isgroup " + group, "yes"));
  ASSERT_TRUE(bob.AwaitLine("groupopen " + group, "ok"));
  cid.Ask("reloadgroups");
  ASSERT_TRUE(cid.AwaitLine("isgroup " + group, "yes"));

  Type(window, L"Chapter three for Monday");
  ASSERT_TRUE(Command(window, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(bob.AwaitLine("groupshown " + group, ann + "\tAnn\tChapter three for Monday"));
  EXPECT_TRUE(cid.AwaitLine("groupshown " + group, ann + "\tAnn\tChapter three for Monday"));

  bob.Ask("grouptype " + group + " Fine by me");
  bob.Ask("groupsend " + group);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return Shows(window, bobId_, L"Fine by me"); }));
  EXPECT_TRUE(cid.AwaitLine("groupshown " + group, std::to_string(bobId_) + "\tBob\tFine by me"));

  // Each message once in each database, under the group.
  std::vector<int> mine = StoredSenders(groupId_, 4);
  std::sort(mine.begin(), mine.end());
  EXPECT_EQ(mine, (std::vector<int>{annId_, bobId_}));
  for (Peer* peer : {&bob, &cid}) {
    std::vector<std::string> stored = peer->Ask("groupstored " + group);
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected{ann, std::to_string(bobId_)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
  }
}

}  // namespace
}  // namespace ChatTest

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tessel/net/codec/RecordProbes.h"
#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/meet/ResultText.h"
#include "Tessel/net/root/RootHeader.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

using RecordProbes::Bytes;
using RecordProbes::Encode;
using RecordProbes::FilledSize;
using RecordProbes::Filler;
using RecordProbes::Signature;
using ROOT::RootData;
using SmartData::IData;

typedef RecordProbes::RecordCase<RootData> Case;

template <class E>
Case Of(int type, const wchar_t* name, std::string signature) {
  return RecordProbes::CaseOf<RootData, E>(type, name, std::move(signature));
}

const std::string kSvrEntry = "SSihi";
const std::string kFriend = "iSiiiiSSSSSbhddiS";
const std::string kMessage = "ihiiiSd";
const std::string kGroupInfo = "iShSiii";
const std::string kGroupMember = "iiiiiiSSSSSbhddiSh";
const std::string kDepartment = "iiSSh";
const std::string kDepartmentMember = "iiSSSSSSiiibhddiS";
const std::string kInfo = "iiiSSSdd";

// Every request on the family base, then the records carried inside others.
const std::vector<Case>& Cases() {
  using namespace ROOT;
  static const std::vector<Case> cases = {
      Of<GetConfigurationT<RootData>>(7401, L"GetConfiguration", "SS"),
      Of<SequenceT<RootData>>(7402, L"Sequence", "SSi"),
      Of<NewUserT<RootData>>(7403, L"NewUser", "SSSSihb"),
      Of<AuthUserT<RootData>>(7404, L"AuthUser", "SSi"),
      Of<ChangeUserInfoT<RootData>>(7405, L"ChangeUserInfo", "iSSihb"),
      Of<GetSvrEntrysT<RootData>>(7410, L"GetSvrEntrys", "SSL[" + kSvrEntry + "]"),
      Of<GetFriendsT<RootData>>(7413, L"GetFriends", "iL[" + kFriend + "]"),
      Of<UpdateFriendT<RootData>>(7414, L"UpdateFriend", "iiSiSb"),
      Of<RemoveFriendT<RootData>>(7415, L"RemoveFriend", "iibb"),
      Of<UpdateFriendsCatT<RootData>>(7420, L"UpdateFriendsCat", "iSI"),
      Of<RenameFriendsCatT<RootData>>(7421, L"RenameFriendsCat", "iSS"),
      Of<StoreMessagesT<RootData>>(7429, L"StoreMessages", "L[" + kMessage + "]b"),
      Of<GetMessagesT<RootData>>(7430, L"GetMessages", "iiidL[" + kMessage + "]"),
      Of<GetMessages2T<RootData>>(7431, L"GetMessages2", "iiidiL[" + kMessage + "]"),
      Of<GetGroupMessagesCountT<RootData>>(7433, L"GetGroupMessagesCount", "idL[ii]"),
      Of<GetFriendMessagesCountT<RootData>>(7434, L"GetFriendMessagesCount", "idL[ii]"),
      Of<FindUser3T<RootData>>(7435, L"FindUser3", "SiSSSSSSSibhddiS"),
      Of<GetUser3T<RootData>>(7436, L"GetUser3", "iSSSSSSSSiibhddiSS"),
      Of<NewMeetingT<RootData>>(7451, L"NewMeeting", "SShSSSiiSi"),
      Of<GetMeetingT<RootData>>(7452, L"GetMeeting", "iiSShSSSiiS"),
      Of<AddMeetingDenyT<RootData>>(7453, L"AddMeetingDeny", "iib"),
      Of<StoreMeetContextT<RootData>>(7454, L"StoreMeetContext", "iB"),
      Of<LoadMeetContextT<RootData>>(7455, L"LoadMeetContext", "iB"),
      Of<GetGroupT<RootData>>(7503, L"GetGroup", "iN[" + kGroupInfo + "]"),
      Of<GetGroupMembersT<RootData>>(7504, L"GetGroupMembers", "iL[" + kGroupMember + "]"),
      Of<GetGroupsByUserT<RootData>>(7505, L"GetGroupsByUser", "iL[" + kGroupInfo + "]"),
      Of<GetGroupMembersByUserT<RootData>>(7506, L"GetGroupMembersByUser",
                                           "iL[" + kGroupMember + "]"),
      Of<NewGroupT<RootData>>(7507, L"NewGroup", "ShSiiii"),
      Of<SetGroupT<RootData>>(7508, L"SetGroup", "iShSiib"),
      Of<AppendGroupMemberT<RootData>>(7509, L"AppendGroupMember", "iiSiib"),
      Of<ModifyGroupMemberT<RootData>>(7510, L"ModifyGroupMember", "iiSiib"),
      Of<DeleteGroupMemberT<RootData>>(7511, L"DeleteGroupMember", "iib"),
      Of<GetInfosT<RootData>>(7428, L"GetInfos", "iL[" + kInfo + "]"),
      Of<GetDepartmentsByUserT<RootData>>(7655, L"GetDepartmentsByUser", "iL[" + kDepartment + "]"),
      Of<GetDepartmentMembersByUserT<RootData>>(7656, L"GetDepartmentMembersByUser",
                                                "iL[" + kDepartmentMember + "]"),

      Of<SvrEntryT<IData>>(7409, L"SvrEntry", kSvrEntry),
      Of<FriendT<IData>>(7412, L"Friend", kFriend),
      Of<MessageT<IData>>(7418, L"Message", kMessage),
      Of<MessagesCountT<IData>>(7432, L"MessagesCount", "ii"),
      Of<GroupInfoT<IData>>(7501, L"GroupInfo", kGroupInfo),
      Of<GroupMemberInfoT<IData>>(7502, L"GroupMemberInfo", kGroupMember),
      Of<InfoT<IData>>(7427, L"Info", kInfo),
      Of<DepartmentInfoT<IData>>(7653, L"DepartmentInfo", kDepartment),
      Of<DepartmentMemberInfoT<IData>>(7654, L"DepartmentMemberInfo", kDepartmentMember),
  };
  return cases;
}

Bytes HeaderOf(const RootData& record) { return Bytes(record.header, record.header + 8); }

TEST(RootRecords, EveryKindHasItsIdentifierNameAndFields) {
  std::set<int> seen;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto e = c.make(false);
    EXPECT_EQ(e->GetType(), c.type);
    EXPECT_STREQ(e->GetName(), c.name);
    EXPECT_EQ(c.actualSignature(), c.signature);
    EXPECT_TRUE(seen.insert(c.type).second);
  }
  EXPECT_EQ(seen.size(), 44u);
}

TEST(RootRecords, EveryKindRoundTripsWithItsExactSize) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto filled = c.make(true);
    EXPECT_EQ(filled->GetSize(), static_cast<int>(FilledSize(c.signature)));
    const Bytes body = Encode(*filled);

    auto back = c.make(false);
    SmartData::BinaryReader reader(body.data(), body.size());
    back->Read(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(Encode(*back), body);
  }
}

TEST(RootRecords, EveryRequestTravelsAsOneRxFrame) {
  for (const Case& c : Cases()) {
    auto filled = c.MakeMessage(true);
    if (!filled) continue;
    SCOPED_TRACE(c.type);
    const Bytes frame = ROOT::EncodeRxFrame(*filled);
    ASSERT_EQ(frame.size(), FilledSize(c.signature) + 8);
    const ROOT::RxHeader h = ROOT::ReadRxHeader(frame.data());
    EXPECT_EQ(frame[0], 0x52);  // "RX"
    EXPECT_EQ(frame[1], 0x58);
    EXPECT_EQ(h.total, frame.size());
    EXPECT_EQ(h.type, c.type);
    EXPECT_EQ(Bytes(frame.begin() + 8, frame.end()), Encode(*filled));

    auto back = c.MakeMessage(false);
    ASSERT_TRUE(ROOT::LoadData(*back, frame.data(), frame.size()));
    EXPECT_EQ(HeaderOf(*back), HeaderOf(*filled));
    EXPECT_EQ(Encode(*back), Encode(*filled));
    for (size_t cut = 0; cut < frame.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_FALSE(ROOT::LoadData(*c.MakeMessage(false), frame.data(), cut));
    }
  }
}

TEST(RootRecords, ResetAndConstructionGiveTheSameEmptyState) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto e = c.make(true);
    e->Reset();
    EXPECT_EQ(Encode(*e), Encode(*c.make(false)));
    auto message = c.MakeMessage(true);
    if (!message) continue;
    ROOT::FillRootHeader(*message);
    message->Reset();
    EXPECT_EQ(HeaderOf(*message), Bytes(8, 0));
  }
}

TEST(RootRecords, EmptyGetFriendsReplyIsTheUserAndAZeroCount) {
  ROOT::GetFriendsT<RootData> reply;
  reply.user = 0x01020304;
  const Bytes expected = {0x52, 0x58, 16, 0, 0, 0, 0xF5, 0x1C, 4, 3, 2, 1, 0, 0, 0, 0};
  EXPECT_EQ(ROOT::EncodeRxFrame(reply), expected);
}

TEST(RootRecords, AuthUserFrameHasItsFieldsInWireOrder) {
  ROOT::AuthUserT<RootData> auth;
  auth.account = L"ab";
  auth.password = L"c";
  auth.user = 9;
  const Bytes expected = {0x52, 0x58, 26, 0, 0, 0, 0xEC, 0x1C, 2, 0, 0, 0, 'a',
                          0,    'b',  0,  1, 0, 0, 0,    'c',  0, 9, 0, 0, 0};
  EXPECT_EQ(ROOT::EncodeRxFrame(auth), expected);
}

TEST(RootRecords, ResultTextsOfMeetingOperations) {
  const std::pair<int, const wchar_t*> texts[] = {
      {0, L"success"},
      {3001, L"join meet failed"},
      {3003, L"meet has not exist"},
      {3005, L"invalid id"},
      {3006, L"invalid id"},
      {3010, L"member has exist in meet"},
      {3014, L"Wait for join meet result time out"},
  };
  for (const auto& [code, text] : texts) {
    std::wstring out = L"before";
    GetResultText(code, out);
    EXPECT_EQ(out, text) << code;
  }
  for (int code : {3009, 3012, 1, -1, 3015}) {
    std::wstring out = L"before";
    GetResultText(code, out);
    EXPECT_EQ(out, L"before") << code;
  }
}

}  // namespace

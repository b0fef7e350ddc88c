#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tessel/net/codec/RecordProbes.h"
#include "Tessel/net/msgr/MsgrMessages.h"

namespace {

using MSGR::MsgrData;
using RecordProbes::Bytes;
using RecordProbes::Encode;
using RecordProbes::FilledSize;
using RecordProbes::Filler;
using RecordProbes::Signature;

Bytes Wire(const MsgrData& record) {
  Bytes out(40 + record.GetSize());
  EXPECT_TRUE(MSGR::SaveData(record, out.data(), out.size()));
  return out;
}

struct Case {
  int type;
  const wchar_t* name;
  std::string signature;
  std::function<std::unique_ptr<MsgrData>(bool filled)> make;
  std::function<std::string()> actualSignature;
};

template <class R>
Case Of(int type, const wchar_t* name, std::string signature) {
  return Case{type, name, std::move(signature),
              [](bool filled) {
                auto r = std::make_unique<R>();
                if (filled) {
                  Filler filler;
                  R::Fields(*r, filler);
                  for (size_t i = 0; i < 40; ++i) r->header[i] = static_cast<uint8_t>(0xA0 + i);
                }
                return std::unique_ptr<MsgrData>(std::move(r));
              },
              &Signature::Of<R>};
}

const std::vector<Case>& Cases() {
  using namespace MSGR;
  static const std::vector<Case> cases = {
      Of<SendAckT<MsgrData>>(7001, L"SendAck", ""),
      Of<OnlineT<MsgrData>>(7002, L"Online", "iSSSSSbiS"),
      Of<OfflineT<MsgrData>>(7003, L"Offline", "i"),
      Of<KeepT<MsgrData>>(7004, L"Keep", ""),
      Of<MulticastT<MsgrData>>(7005, L"Multicast", "i"),
      Of<ChatMessageT<MsgrData>>(7006, L"ChatMessage", "iiSd"),
      Of<GroupMessageT<MsgrData>>(7007, L"GroupMessage", "iiiSd"),
      Of<InviteReqT<MsgrData>>(7008, L"InviteReq", "iiii"),
      Of<InviteAckT<MsgrData>>(7009, L"InviteAck", "iib"),
      Of<InviteCancelT<MsgrData>>(7010, L"InviteCancel", "ii"),
      Of<P2PCancelT<MsgrData>>(7011, L"P2PCancel", "ii"),
      Of<VideoModeChangeT<MsgrData>>(7012, L"VideoModeChange", "i"),
      Of<FileTransReqT<MsgrData>>(7013, L"FileTransReq", "iiSii"),
      Of<FileTransAckT<MsgrData>>(7014, L"FileTransAck", "iib"),
      Of<FileTransCancelT<MsgrData>>(7015, L"FileTransCancel", "ii"),
      Of<AddFriendT<MsgrData>>(7016, L"AddFriend", "iSS"),
      Of<AddGroupMemberT<MsgrData>>(7017, L"AddGroupMember", "iiiiSSSSibhiSh"),
      Of<RemoveGroupMemberT<MsgrData>>(7018, L"RemoveGroupMember", "ii"),
      Of<GroupInfoChangeT<MsgrData>>(7019, L"GroupInfoChange", "iSSi"),
      Of<SystemMessageT<MsgrData>>(7020, L"SystemMessage", "iiSd"),
      Of<NotifyMessageT<MsgrData>>(7021, L"NotifyMessage", "iiSd"),
      Of<FaceReqT<MsgrData>>(7022, L"FaceReq", "iS"),
      Of<FaceT<MsgrData>>(7023, L"Face", "iSB"),
      Of<NetTestT<MsgrData>>(7024, L"NetTest", ""),
      Of<InviteReq2T<MsgrData>>(7025, L"InviteReq2", "iiiiS"),
      Of<ScreenCapImageT<MsgrData>>(7026, L"ScreenCapImage", "iSSiB"),
      Of<AddFriendReqT<MsgrData>>(7027, L"AddFriendReq", "iSb"),
      Of<AddFriendAckT<MsgrData>>(7028, L"AddFriendAck", "ib"),
      Of<BinaryDataT<MsgrData>>(7029, L"BinaryData", "iB"),
      Of<BinaryCancelT<MsgrData>>(7030, L"BinaryCancel", "ii"),
      Of<InfoMessageT<MsgrData>>(7031, L"InfoMessage", "SiSSSid"),
      Of<Online2T<MsgrData>>(7032, L"Online2", "iSSSSSbiSS"),
      Of<P2PCommandParamT<MsgrData>>(7033, L"P2PCommandParam", "SS"),
      Of<P2PCommandT<MsgrData>>(7034, L"P2PCommand", "iiSL[SS]"),
      Of<P2PDataT<MsgrData>>(7035, L"P2PData", "iiB"),
      Of<AddFriend2T<MsgrData>>(7036, L"AddFriend2", "iSd"),
      Of<EchoT<MsgrData>>(7037, L"Echo", "qi"),
      Of<FriendList_v3T<MsgrData>>(7301, L"FriendList_v3", "hI"),
      Of<Online_v3T<MsgrData>>(7302, L"Online_v3", "iSN[hI]"),
  };
  return cases;
}

TEST(MsgrRecords, EveryKindHasItsIdentifierNameAndFieldsAndTheFactoryMakesIt) {
  std::set<int> seen;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.actualSignature(), c.signature);
    EXPECT_TRUE(seen.insert(c.type).second);
    std::unique_ptr<MsgrData> made(MsgrMessageFactory(c.type));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetType(), c.type);
    EXPECT_STREQ(made->GetName(), c.name);
    EXPECT_EQ(Wire(*made), Wire(*c.make(false)));
  }
  EXPECT_EQ(seen.size(), 39u);
}

TEST(MsgrRecords, NumbersOutsideTheFamilyMakeNothing) {
  for (int type : {0, 7000, 7038, 7201, 7244, 7303, 7401, 7801, 8601}) {
    EXPECT_EQ(MsgrMessageFactory(type), nullptr) << type;
  }
}

TEST(MsgrRecords, EveryKindRoundTripsThroughTheCodecWithItsExactSize) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto filled = c.make(true);
    EXPECT_EQ(filled->GetSize(), static_cast<int>(FilledSize(c.signature)));
    const Bytes wire = Wire(*filled);
    EXPECT_EQ(Bytes(wire.begin() + 40, wire.end()), Encode(*filled));
    std::unique_ptr<MsgrData> back(MsgrMessageFactory(c.type));
    ASSERT_TRUE(MSGR::LoadData(*back, wire.data(), wire.size()));
    EXPECT_EQ(Wire(*back), wire);

    Bytes shortBuffer(wire.size() - 1);
    EXPECT_FALSE(MSGR::SaveData(*filled, shortBuffer.data(), shortBuffer.size()));
    if (wire.size() == 40) continue;
    std::unique_ptr<MsgrData> cut(MsgrMessageFactory(c.type));
    EXPECT_FALSE(MSGR::LoadData(*cut, wire.data(), wire.size() - 1));
  }
}

TEST(MsgrRecords, ResetAndConstructionGiveTheSameEmptyState) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto r = c.make(true);
    r->Reset();
    EXPECT_EQ(Wire(*r), Bytes(40 + r->GetSize(), 0));  // the header copy is zeroed too
    EXPECT_EQ(Wire(*r), Wire(*c.make(false)));
  }
}

TEST(MsgrRecords, CarriedFormsEncodeTheBodyOfTheirDatagramForm) {
  MSGR::P2PCommandT<MsgrData> command;
  command.params.resize(1);
  command.params[0].name = L"n";
  command.params[0].value = L"vv";
  const Bytes wire = Wire(command);
  const Bytes expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // two ints, empty text
                          1, 0, 0, 0, 1, 0, 0, 0, 'n', 0,          // one parameter: name
                          2, 0, 0, 0, 'v', 0, 'v', 0};             // and value
  EXPECT_EQ(Bytes(wire.begin() + 40, wire.end()), expected);

  MSGR::Online_v3T<MsgrData> online;
  online.friends.value1 = 0x0102;
  online.friends.friends = {9};
  const Bytes v3 = Wire(online);
  const Bytes body = {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0, 0, 0, 9, 0, 0, 0};  // no count for the nested list
  EXPECT_EQ(Bytes(v3.begin() + 40, v3.end()), body);
}

TEST(MsgrRecords, SizesThatPeersRelyOn) {
  EXPECT_EQ(MSGR::ChatMessageT<MsgrData>().GetSize(), 20);  // sender, reserved, empty body, time
  EXPECT_EQ(MSGR::KeepT<MsgrData>().GetSize(), 0);
  MSGR::ChatMessageT<MsgrData> chat;
  chat.body = L"hi";
  EXPECT_EQ(chat.GetSize(), 24);
  MSGR::Online2T<MsgrData> online;
  EXPECT_EQ(online.GetSize(), 4 + 5 * 4 + 1 + 4 + 4 + 4);
}

}  // namespace

namespace {

TEST(MsgrRecords, AScreenshotIsSavedUnderALocalNameWithoutTheSendersFolders) {
  const struct {
    const wchar_t* sent;
    const wchar_t* saved;
  } cases[] = {
      {L"shot.jpg", L"7_99_shot.jpg"},
      {L"../../.bashrc", L"7_99_bashrc"},
      {L"C:\\Windows\\evil.png", L"7_99_evil.png"},
      {L"/etc/passwd", L"7_99_passwd"},
      {L"..", L"7_99_image"},
      {L"", L"7_99_image"},
      {L"a b:c*?.bmp", L"7_99_a_b_c__.bmp"},
      // Cut to its last 64 characters, the name would start with its dot.
      {L"abc.012345678901234567890123456789012345678901234567890123456789012",
       L"7_99_012345678901234567890123456789012345678901234567890123456789012"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MSGR::ScreenCapFileName(7, 99, c.sent), c.saved) << c.sent;
  }
  const std::wstring longName = MSGR::ScreenCapFileName(7, 99, std::wstring(300, L'x') + L".png");
  EXPECT_LE(longName.size(), 5u + 64u);
  EXPECT_EQ(longName.substr(longName.size() - 4), L".png");
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/codec/RecordProbes.h"

namespace {

using RecordProbes::Bytes;
using RecordProbes::Encode;
using RecordProbes::FilledSize;
using RecordProbes::Filler;
using RecordProbes::Signature;
using SmartData::IData;

typedef RecordProbes::RecordCase<SmartData::IData> Case;

template <class E>
Case Of(int type, const wchar_t* name, std::string signature) {
  return RecordProbes::CaseOf<SmartData::IData, E>(type, name, std::move(signature));
}

using UI::UiData;

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      Of<UI::MsgrNetErrorT<UiData>>(8601, L"MsgrNetError", "i"),
      Of<UI::MsgrTimeoutT<UiData>>(8602, L"MsgrTimeout", "iihii"),
      Of<UI::LoginFailedT<UiData>>(8603, L"LoginFailed", ""),
      Of<UI::PersonInfoChangedT<UiData>>(8604, L"PersonInfoChanged", ""),
      Of<UI::FriendInfoChangedT<UiData>>(8605, L"FriendInfoChanged", "i"),
      Of<UI::GroupInfoChangedT<UiData>>(8606, L"GroupInfoChanged", "i"),
      Of<UI::ClientStateChangedT<UiData>>(8607, L"ClientStateChanged", "ii"),
      Of<UI::ReloadCompleteT<UiData>>(8608, L"ReloadComplete", "b"),
      Of<UI::QueryFrameT<UiData>>(8609, L"QueryFrame", "iiiS"),
      Of<UI::CloseQueryT<UiData>>(8610, L"CloseQuery", ""),
      Of<UI::CloseFrameT<UiData>>(8611, L"CloseFrame", ""),
      Of<UI::ChatStateChangedT<UiData>>(8613, L"ChatStateChanged", "ii"),
      Of<UI::FileStateChangedT<UiData>>(8614, L"FileStateChanged", "Siii"),
      Of<UI::JoinGroupT<UiData>>(8615, L"JoinGroup", "ii"),
      Of<UI::QuitGroupT<UiData>>(8616, L"QuitGroup", "ii"),
      Of<UI::UrlCommandParamT<IData>>(8617, L"UrlCommandParam", "SS"),
      Of<UI::UrlCommandT<UiData>>(8618, L"UrlCommand", "SSL[SS]"),
      Of<UI::CmdInviteT<UiData>>(8619, L"CmdInvite", "iiii"),
      Of<UI::CmdP2PConnectT<UiData>>(8620, L"CmdP2PConnect", "iiii"),
      Of<UI::CmdTransFileT<UiData>>(8622, L"CmdTransFile", "iiSi"),
      Of<UI::ReloadFriendsT<UiData>>(8623, L"ReloadFriends", ""),
      Of<UI::ReloadGroupsT<UiData>>(8624, L"ReloadGroups", ""),
      Of<UI::SendMessageT<UiData>>(8625, L"SendMessage", "iSS"),
      Of<UI::AppendMessageT<UiData>>(8626, L"AppendMessage", "iSS"),
      Of<UI::NotifyMessageT<UiData>>(8627, L"NotifyMessage", "iS"),
      Of<UI::NewMessageT<UiData>>(8628, L"NewMessage", "i"),
      Of<UI::TaskCompleteT<UiData>>(8630, L"TaskComplete", "iSi"),
      Of<UI::TaskProgressT<UiData>>(8631, L"TaskProgress", "iSii"),
      Of<UI::AppinfoT<IData>>(8634, L"Appinfo", "SSSSSSb"),
      Of<UI::AppsT<UiData>>(8635, L"Apps", "L[SSSSSSb]"),
      Of<UI::PlayFileT<UiData>>(8637, L"PlayFile", "SS"),
      Of<UI::MeetChangingT<UiData>>(8701, L"MeetChanging", "bbbbbb"),
      Of<UI::MeetChangedT<UiData>>(8702, L"MeetChanged", "bbbbbb"),
      Of<UI::MeetNetErrorT<IData>>(8703, L"MeetNetError", ""),
      Of<UI::ImageFileT<UiData>>(8704, L"ImageFile", "SS"),
      Of<UI::DesktopShareT<UiData>>(8705, L"DesktopShare", ""),
      Of<UI::AppShareT<UiData>>(8706, L"AppShare", ""),
      Of<UI::StopShareT<UiData>>(8707, L"StopShare", ""),
      Of<UI::AutosizeT<UiData>>(8708, L"Autosize", "b"),
      Of<UI::MicHolderChangedT<UiData>>(8709, L"MicHolderChanged", "ib"),
      Of<UI::PenDetectedT<UiData>>(8710, L"PenDetected", "bi"),
      Of<UI::ProfileChangedT<UiData>>(8711, L"ProfileChanged", "SS"),
      Of<UI::LayoutChangedT<UiData>>(8712, L"LayoutChanged", "ii"),
      Of<UI::SharePageT<UiData>>(8713, L"SharePage", "iiiSSi"),
      Of<UI::ClosePageT<UiData>>(8714, L"ClosePage", "i"),
      Of<UI::MeetInfoT<UiData>>(8715, L"MeetInfo", "iiiiiSSSiSSSSSSS"),
      Of<UI::ClassInfoT<UiData>>(8716, L"ClassInfo", "iSSSSiSSSS"),
      Of<UI::MeetClosedT<UiData>>(8717, L"MeetClosed", "iiiib"),
      Of<UI::SaveContextT<UiData>>(8721, L"SaveContext", "S"),
      Of<UI::ReloadContextT<UiData>>(8722, L"ReloadContext", "S"),
  };
  return cases;
}

TEST(UiEvents, EveryKindHasItsIdentifierNameAndFields) {
  std::set<int> seen;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto e = c.make(false);
    EXPECT_EQ(e->GetType(), c.type);
    EXPECT_STREQ(e->GetName(), c.name);
    EXPECT_EQ(c.actualSignature(), c.signature);
    EXPECT_TRUE(seen.insert(c.type).second);
  }
}

TEST(UiEvents, EveryKindRoundTripsWithItsExactSize) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto filled = c.make(true);
    EXPECT_EQ(filled->GetSize(), static_cast<int>(FilledSize(c.signature)));
    const Bytes wire = Encode(*filled);

    auto back = c.make(false);
    SmartData::BinaryReader reader(wire.data(), wire.size());
    back->Read(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(Encode(*back), wire);

    if (wire.empty()) continue;
    Bytes shortBuffer(wire.size() - 1);
    SmartData::BinaryWriter writer(shortBuffer.data(), shortBuffer.size());
    EXPECT_ANY_THROW(filled->Write(writer));
    SmartData::BinaryReader cut(wire.data(), wire.size() - 1);
    EXPECT_ANY_THROW(c.make(false)->Read(cut));
  }
}

TEST(UiEvents, ResetAndConstructionGiveTheSameEmptyState) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto e = c.make(true);
    e->Reset();
    EXPECT_EQ(Encode(*e), Encode(*c.make(false)));
  }
}

TEST(UiEvents, SizesTheirHandlersRelyOn) {
  UI::UrlCommandT<UiData> command;
  EXPECT_EQ(command.GetSize(), 12);  // two empty texts and an empty list
  command.command = L"dologin";
  command.params.resize(1);
  command.params[0].name = L"url";
  command.params[0].value = L"x";
  EXPECT_EQ(command.GetSize(), 12 + 2 * 7 + 8 + 2 * 4);

  UI::CmdTransFileT<UiData> transfer;
  transfer.path = L"C:\\a.txt";
  EXPECT_EQ(transfer.GetSize(), 32);

  UI::MeetInfoT<UiData> info;
  info.name = L"abc";
  EXPECT_EQ(info.GetSize(), 64 + 6);
}

TEST(UiEvents, MsgrTimeoutCarriesTheTaskInItsLastField) {
  UI::MsgrTimeoutT<UiData> timeout;
  timeout.task = 0x01020304;
  const Bytes expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1};
  EXPECT_EQ(Encode(timeout), expected);
}

}  // namespace

// Conversation events: one-to-one and group messages handed to their windows, notices stored and
// shown, and the message history fetched from the directory servers.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/MD5.h"
#include "Common/OleDate.h"
#include "Common/TextUtil.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/RichEdit.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/net/msgr/MsgrHeader.h"

using MsgrEvents::Guarded;
using MsgrEvents::HandTo;

namespace {

const int kChatMessage = 3;
const int kGroupMessageType = 4;
const int kInfoSeconds = 10;
const UINT kFrameFlash = 4015;
const int kOfferSound = 1;
const int kOfferSeconds = 3;

// The offer of a stored friend is announced; anyone's opens the transfer window.
void AnnounceOffer(const MSGR::FileTransReqT<MSGR::MsgrData>& offer) {
  DB::tFriend row;
  row.friend_id = offer.sender;
  bool known = false;
  Guarded(L"MsgrMgr::OnMsgrData_FileTransReq()", [&] { known = LocalDB::Instance().Find(row); });
  if (!known) return;
  std::wstring text = GetFilledText(L"MSG_RECVFILEREQ", L"%USERNAME%", row.fullname);
  ReplaceAll(text, L"%FILENAME%", offer.file_name);
  // A peer's size below zero shows as 0.
  const DWORD size = static_cast<DWORD>(std::max(offer.file_size, 0));
  ReplaceAll(text, L"%FILESIZE%", CTools::FormatFileSize(size, L"Bytes"));
  FrameOpeners::Popup(text.c_str(), nullptr, nullptr, kOfferSeconds);
  CTools::PlaySoundEx(kOfferSound);
}

bool FindMember(DB::tGroupMember& row) {
  bool found = false;
  Guarded(L"MsgrMgr::OnMsgrData_GroupMessage()", [&] { found = LocalDB::Instance().Find(row); });
  return found;
}

// The message id of a history record; empty for a text that is no chat body. A body without an
// id of its own is named by what the server keeps of it, so each such message is stored once and a
// later fetch of the same history finds it again.
std::wstring MessageIdOf(const MsgrMgr::HistoryRecord& record) {
  CHARFORMATW format{};
  std::wstring body, kind, id;
  if (!ParseChatMessageXml(record.context, format, body, kind, id)) return std::wstring();
  if (!id.empty()) return id;
  wchar_t time[32];
  swprintf(time, 32, L"%.6f", record.msg_time);
  return MD5HexString(std::to_wstring(record.msg_tp) + L"|" + std::to_wstring(record.from_id) + L"|" +
                      std::to_wstring(record.to_id) + L"|" + time + L"|" + record.context);
}

void StoreHistory(const std::vector<MsgrMgr::HistoryRecord>& records) {
  const int self = Tessel::Instance()->GetUserId();
  Guarded(L"MsgrMgr::OnGetMessages()", [&] {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(0);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    for (const MsgrMgr::HistoryRecord& record : records) {
      if ((record.msg_tp != kChatMessage && record.msg_tp != kGroupMessageType) || record.context.empty()) continue;
      DB::tMessage row;
      row.msg_id = MessageIdOf(record);
      if (row.msg_id.empty() || row.Find(st)) continue;
      row.msg_tp = record.msg_tp;
      const bool toSelf = record.msg_tp == kChatMessage && record.to_id == self;
      row.peer_id = toSelf ? record.from_id : record.to_id;
      row.from_id = record.from_id;
      row.to_id = record.to_id;
      row.msg_time = OleDateToLocalTime(record.msg_time);
      row.context = record.context;
      row.is_read = false;
      row.Insert(st);
    }
    tr->Commit();
  });
}

void PostHistory(const MsgrMgr::HistoryRecord& record) {
  Tessel* core = Tessel::Instance();
  if (record.msg_tp == kChatMessage) {
    const int peer = record.from_id == core->GetUserId() ? record.to_id : record.from_id;
    HWND window = core->QueryFrame(FrameKind::kChat, peer, 0, nullptr);
    if (!window) return;
    auto message = boost::make_shared<MSGR::ChatMessageT<MSGR::MsgrData>>();
    FillMsgrHeader(MSGR::kMsgrReliable, record.from_id, record.to_id, message.get());
    message->sender = record.from_id;
    message->body = record.context;
    message->sent = record.msg_time;
    core->PostData(window, message);
  } else if (record.msg_tp == kGroupMessageType) {
    HWND window = core->QueryFrame(FrameKind::kGroup, record.to_id, 0, nullptr);
    if (!window) return;
    auto message = boost::make_shared<MSGR::GroupMessageT<MSGR::MsgrData>>();
    FillMsgrHeader(MSGR::kMsgrReliable, record.from_id, record.to_id, message.get());
    message->sender = record.from_id;
    message->group = record.to_id;
    message->body = record.context;
    message->sent = record.msg_time;
    core->PostData(window, message);
  } else if (record.msg_tp >= MsgrMgr::kAddFriendRequest && record.msg_tp <= MsgrMgr::kAddFriendDel) {
    MsgrMgr::AddFriendNotice notice;
    FillMsgrHeader(MSGR::kMsgrReliable, record.from_id, record.to_id, &notice);
    notice.sender = record.msg_tp;  // the first field carries the notice's kind
    notice.body = record.context;
    notice.time = record.msg_time;
    core->PerformDataToSelf(&notice);
  }
}

}  // namespace

LRESULT MsgrMgr::OnMsgrData_GroupMessage(SmartData::IData* data, BOOL& handled) {
  const auto* message = dynamic_cast<const MSGR::GroupMessageT<MSGR::MsgrData>*>(data);
  if (!message) return 0;
  DB::tGroupMember sender, self;
  sender.group_id = self.group_id = message->group;
  // Who spoke is the header's sender as the server relayed it, not the id the body names.
  sender.user_id = MSGR::HeaderOf(*message).sender;
  self.user_id = Tessel::Instance()->GetUserId();
  // Only members may speak, and only in groups the user is in.
  if (!FindMember(sender) || !FindMember(self)) return 0;
  CommonMgr::Instance()->funcDB_SaveMessage(message->group, kGroupMessageType, sender.user_id, sender.fullname,
                                            self.user_id, self.fullname, 0, message->body, false);
  if (self.settings != 0) return 0;
  return HandTo(FrameOpeners::Open(FrameType::kGroup, nullptr, message->group, 0, nullptr, SW_SHOW), data, handled);
}

LRESULT MsgrMgr::OnMsgrData_FileTransReq(SmartData::IData* data, BOOL& handled) {
  const auto* offer = dynamic_cast<const MSGR::FileTransReqT<MSGR::MsgrData>*>(data);
  if (!offer) return 0;
  AnnounceOffer(*offer);
  HWND window =
      FrameOpeners::Open(FrameType::kFileTrans, nullptr, offer->sender, offer->file_id, offer->file_name.c_str(), SW_SHOW);
  if (!window) return 0;
  PostMessageW(window, Tessel::kFrameBringToFront, 1, 0);
  PostMessageW(window, kFrameFlash, 0, 0);
  return HandTo(window, data, handled);
}

// While a meeting is open an invitation into another one is dropped.
LRESULT MsgrMgr::OnMsgrData_InviteReq2(SmartData::IData* data, BOOL& handled) {
  const auto* invite = dynamic_cast<const MSGR::InviteReq2T<MSGR::MsgrData>*>(data);
  if (!invite) return 0;
  Tessel* core = Tessel::Instance();
  if (core->QueryFrame(FrameKind::kMeeting, 0, 0, nullptr)) return 0;
  HWND window = FrameOpeners::Open(FrameType::kInviteRecv, nullptr, invite->id, 0, nullptr, SW_SHOW);
  if (!window) return 0;
  PostMessageW(window, Tessel::kFrameBringToFront, 0, 0);
  PostMessageW(window, kFrameFlash, 0, 0);
  return HandTo(window, data, handled);
}

LRESULT MsgrMgr::OnMsgrData_InfoMessage(SmartData::IData* data, BOOL&) {
  auto* info = dynamic_cast<MSGR::InfoMessageT<MSGR::MsgrData>*>(data);
  if (!info) return 0;
  const __time64_t now = static_cast<__time64_t>(std::time(nullptr));
  const bool isNew = CommonMgr::Instance()->funcDB_AppendInfo(
      info->info_id, info->value1, MSGR::HeaderOf(*info).target, info->kind, info->text1, info->text2, info->link,
      OleDateToLocalTime(info->created), now);
  if (!isNew) return 0;
  FrameOpeners::Popup(info->text2.c_str(), info->text1.c_str(), info->link.c_str(), kInfoSeconds);
  return 0;
}

LRESULT MsgrMgr::OnMsgrData_Ignored(SmartData::IData*, BOOL&) { return 0; }

void MsgrMgr::OnGetMessages(const std::vector<HistoryRecord>& records) {
  StoreHistory(records);
  // Newest first, whether or not they were stored before.
  for (auto record = records.rbegin(); record != records.rend(); ++record) PostHistory(*record);
}

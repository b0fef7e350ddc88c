// Adding friends: the request by the other user's flags, the add at the directory server, and the
// add-friend messages kept there for a user who is offline.
#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrDialog.h"
#include "Tessel/net/root/RootMessagesContacts.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace {

const int kNoticeSeconds = 3;
const int kShowNormal = 5;
const UINT kFrameFlash = 4015;
// The user's flags: how others may add the user.
const int kNobodyMayAdd = 1;
const int kRequestMustBeAccepted = 2;

const std::wstring& DisplayName(const Tessel* core) {
  return core->GetFullname().empty() ? core->GetAccount() : core->GetFullname();
}

}  // namespace

int MsgrMgr::RequestAddFriend(const DB::tFriend& row) {
  Tessel* core = Tessel::Instance();
  if (row.friend_id == core->GetUserId()) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_CANNOT_ADDMYSELF"), kNoticeSeconds);
  } else if (row.flags == kNobodyMayAdd) {
    ShowNotify(GetFilledText(L"MSG_ADDFRIEND_ACK_REFUSED_2", L"%USERNAME%", row.fullname), kNoticeSeconds);
  } else if (row.flags == kRequestMustBeAccepted) {
    htmlayout::named_values values = {
        {L"invite_email", json::value(row.email)},
        {L"invite_accept", json::value(1)},
        {L"invite_message", json::value(GetFilledText(L"MSG_ADDFRIEND_REQ_DEF", L"%USERNAME%", DisplayName(core)))},
    };
    HWND main = core->QueryFrame(FrameKind::kMain, 0, 0, nullptr);
    if (MsgrDialog::Show(L"dlgaddfriendsendreq.htm", main, values) != 1) return 0;
    const std::wstring message = MsgrDialog::Text(values, L"invite_message");
    SendAddFriendRequest(row.friend_id, nullptr, MsgrDialog::Flag(values, L"invite_accept"), message.c_str());
    pendingRequests_.insert(row.friend_id);
  } else {
    DB::tFriend user = row;
    funcMsgr_AddFriend(user);
  }
  return 0;
}

int MsgrMgr::funcMsgr_AddFriend(DB::tFriend& row) {
  Tessel* core = Tessel::Instance();
  ROOT::UpdateFriendT<ROOT::RootData> add;
  add.user = core->GetUserId();
  add.friend_id = row.friend_id;
  add.nickname = row.fullname;
  add.mode = 1;
  if (!core->RootExecute(add) || !add.accepted) return 0;
  row.cataname.clear();
  row.nickname = row.fullname;
  CommonMgr::Instance()->funcDB_AppendFriend(row);
  SendAddFriendMsg(row.friend_id, row.fullname.c_str());
  // The new friend's list shows the user online without waiting for the next announcement.
  core->SendOnline(row.friend_id);
  HWND chat = FrameOpeners::Open(FrameType::kChat, nullptr, row.friend_id, 0, nullptr, kShowNormal);
  if (chat) {
    auto notice = boost::make_shared<UI::NotifyMessageT<UI::UiData>>();
    notice->user_id = row.friend_id;
    notice->text = GetFilledText(L"NOTIFY_ADDFRIEND_MSG_1", L"%USERNAME%", row.fullname);
    core->PostDataToSelf(notice);
    PostMessageW(chat, Tessel::kFrameBringToFront, 0, 0);
    PostMessageW(chat, kFrameFlash, 0, 0);
  }
  return row.friend_id;
}

bool MsgrMgr::MayAddBack(int userId) {
  if (pendingRequests_.erase(userId) > 0) return true;
  Tessel* core = Tessel::Instance();
  ROOT::GetUser3T<ROOT::RootData> self;
  self.user_id = core->GetUserId();
  if (self.user_id < 1 || !core->RootExecute(self) || self.user_id < 1) return false;
  return self.flags != kNobodyMayAdd && self.flags != kRequestMustBeAccepted;
}

int MsgrMgr::StoreMessage(int kind, int receiver, const std::wstring& body) {
  Tessel* core = Tessel::Instance();
  ROOT::StoreMessagesT<ROOT::RootData> store;
  ROOT::MessageT<SmartData::IData> message;
  message.msg_tp = kind;
  message.from_id = core->GetUserId();
  message.to_id = receiver;
  message.context = body;
  store.messages.push_back(message);
  if (!core->RootExecute(store)) return 0;
  return store.result;
}

int MsgrMgr::StoreAddFriendMsg(int receiver) {
  return StoreMessage(kAddFriendMsg, receiver, L"<AddFriend type=\"msg\" msg=\"\" />");
}

int MsgrMgr::StoreAddFriendAck(int receiver, bool accepted) {
  return StoreMessage(kAddFriendAck, receiver,
                      accepted ? L"<AddFriend type=\"ack\" accept=\"true\" msg=\"\" />"
                               : L"<AddFriend type=\"ack\" accept=\"false\" msg=\"\" />");
}

// The text is written as attribute text, so one holding quotes or markup stays the message.
int MsgrMgr::StoreAddFriendRequest(int receiver, const wchar_t* text, bool accept) {
  TIXML_STRING escaped;
  TiXmlBase::EncodeString(Platform::WideToUtf8(text ? text : L""), &escaped);
  std::wstring body = L"<AddFriend type=\"request\" accept=\"";
  body += accept ? L"true" : L"false";
  body += L"\" msg=\"" + Platform::Utf8ToWide(escaped.c_str()) + L"\" />";
  return StoreMessage(kAddFriendRequest, receiver, body);
}

int MsgrMgr::StoreChatMessage(int receiver, const wchar_t* text) {
  return StoreMessage(3, receiver, text ? text : L"");
}

int MsgrMgr::StoreGroupMessage(int groupId, const wchar_t* text) {
  return StoreMessage(4, groupId, text ? text : L"");
}

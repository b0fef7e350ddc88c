// What the receiving side does with the add-friend notices: the XML notices of AddFriend2 and the
// three older messages that name only the other user.
#include <tinyxml.h>

#include <cmath>
#include <ctime>
#include <exception>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/OleDate.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/managers/MsgrMgrDialog.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace {

const int kNoticeSeconds = 3;

// A database error counts as not stored (logged): the notice is still handled.
bool IsStoredFriend(int userId) {
  DB::tFriend row;
  row.friend_id = userId;
  bool stored = false;
  MsgrEvents::Guarded(L"MsgrMgr::OnMsgrData_AddFriend2()", [&] { stored = LocalDB::Instance().Find(row); });
  return stored;
}

void AnnounceFriend(int friendId) {
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = friendId;
  Tessel::Instance()->PerformDataToSelf(&changed);
}

std::string Attribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

bool SameTextNoCase(const std::string& a, const char* b) {
  size_t n = 0;
  for (; n < a.size() && b[n]; ++n) {
    if (std::tolower(static_cast<unsigned char>(a[n])) != std::tolower(static_cast<unsigned char>(b[n]))) return false;
  }
  return n == a.size() && !b[n];
}

struct ParsedNotice {
  std::wstring fullname;
  std::wstring message;
  bool accepted = false;
};

bool ParseNotice(const std::wstring& body, ParsedNotice& notice) {
  TiXmlDocument document;
  ParseXmlText(document, Platform::WideToUtf8(body));
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) return false;
  notice.fullname = Platform::Utf8ToWide(Attribute(*root, "fullname"));
  std::string message = Attribute(*root, "msg");
  if (message.empty()) message = CTools::ElementText(*root);
  notice.message = Platform::Utf8ToWide(message);
  notice.accepted = SameTextNoCase(Attribute(*root, "accept"), "true");
  return true;
}

}  // namespace

LRESULT MsgrMgr::OnMsgrData_AddFriend2(SmartData::IData* data, BOOL&) {
  const auto* received = dynamic_cast<AddFriendNotice*>(data);
  if (!received) return 0;
  const AddFriendNotice& notice = *received;
  const MSGR::MsgrHeader header = MSGR::HeaderOf(notice);
  DB::tMessage row = CommonMgr::Instance()->funcDB_SaveMessage(header.sender, notice.sender, header.sender, L"",
                                                               header.target, L"", OleDateToLocalTime(notice.time),
                                                               notice.body, false);
  if (row.is_read) return 0;
  ParsedNotice parsed;
  if (!ParseNotice(notice.body, parsed)) return 0;
  if (parsed.fullname.empty()) {
    DB::tFriend user;
    user.friend_id = header.sender;
    if (FindUser(user) >= 0) parsed.fullname = user.fullname;
  }
  switch (notice.sender) {
    case kAddFriendRequest:
      OnMsgrData_AddFriendReq(header.sender, parsed.fullname, parsed.accepted, parsed.message);
      break;
    case kAddFriendAck:
      OnMsgrData_AddFriendAck(header.sender, parsed.fullname, parsed.accepted);
      break;
    case kAddFriendMsg:
      OnMsgrData_AddFriend(header.sender, parsed.fullname);
      break;
    case kAddFriendDel:
      OnMsgrData_RemoveFriend(header.sender, parsed.fullname);
      break;
    default:
      break;
  }
  if (row.msg_id.empty()) return 0;
  row.is_read = true;
  MsgrEvents::Guarded(L"MsgrMgr::OnMsgrData_AddFriend2()", [&] { LocalDB::Instance().Update(row); });
  return 0;
}

LRESULT MsgrMgr::OnAddFriendMessage(SmartData::IData* data, BOOL&) {
  const auto* notice = dynamic_cast<MSGR::AddFriendT<MSGR::MsgrData>*>(data);
  if (!notice) return 0;
  const int sender = notice->sender;
  ROOT::GetUser3T<ROOT::RootData> user;
  user.user_id = sender;
  if (Tessel::Instance()->RootExecute(user)) OnMsgrData_AddFriend(sender, user.fullname);
  return 0;
}

LRESULT MsgrMgr::OnAddFriendReqMessage(SmartData::IData* data, BOOL&) {
  const auto* received = dynamic_cast<MSGR::AddFriendReqT<MSGR::MsgrData>*>(data);
  if (!received) return 0;
  const auto& request = *received;
  ROOT::GetUser3T<ROOT::RootData> user;
  user.user_id = request.sender;
  if (!Tessel::Instance()->RootExecute(user)) return 0;
  OnMsgrData_AddFriendReq(request.sender, user.fullname, request.flag != 0, request.request_text);
  return 0;
}

LRESULT MsgrMgr::OnAddFriendAckMessage(SmartData::IData* data, BOOL&) {
  const auto* received = dynamic_cast<MSGR::AddFriendAckT<MSGR::MsgrData>*>(data);
  if (!received) return 0;
  const auto& ack = *received;
  ROOT::GetUser3T<ROOT::RootData> user;
  user.user_id = ack.sender;
  if (!Tessel::Instance()->RootExecute(user)) return 0;
  OnMsgrData_AddFriendAck(ack.sender, user.fullname, ack.accepted != 0);
  return 0;
}

void MsgrMgr::OnMsgrData_AddFriendReq(int requester, const std::wstring& name, bool acceptsBack,
                                      const std::wstring& message) {
  if (IsStoredFriend(requester)) return;
  htmlayout::named_values values = {
      {L"invite_email", json::value(name)},
      {L"invite_message", json::value(message)},
      {L"invite_addpeer", json::value(1)},
  };
  HWND main = Tessel::Instance()->QueryFrame(FrameKind::kMain, 0, 0, nullptr);
  const bool accepted = MsgrDialog::Show(L"dlgaddfriendrecvreq.htm", main, values) == 1;
  SendAddFriendAck(requester, 0, accepted);
  if (!accepted || !acceptsBack) return;
  DB::tFriend user;
  user.friend_id = requester;
  if (FindUser(user) > 0) funcMsgr_AddFriend(user);
}

// An acceptance nobody asked for adds nobody: only the own pending request or the own settings
// let another user's notice put that user on the list.
void MsgrMgr::OnMsgrData_AddFriendAck(int userId, const std::wstring& name, bool accepted) {
  if (IsStoredFriend(userId)) return;
  if (userId > 0 && !name.empty()) {
    const wchar_t* key = accepted ? L"MSG_ADDFRIEND_ACK_ACCEPTED_2" : L"MSG_ADDFRIEND_ACK_REFUSED_2";
    ShowNotify(GetFilledText(key, L"%USERNAME%", name), kNoticeSeconds);
  }
  if (!accepted) {
    pendingRequests_.erase(userId);
    return;
  }
  if (!MayAddBack(userId)) return;
  DB::tFriend user;
  user.friend_id = userId;
  if (FindUser(user) > 0) funcMsgr_AddFriend(user);
}

void MsgrMgr::OnMsgrData_AddFriend(int userId, const std::wstring& name) {
  if (IsStoredFriend(userId)) return;
  const std::wstring text = GetFilledText(L"MSG_ADDFRIEND_MSG_2", L"%USERNAME%", name);
  ShowNotify(text, kNoticeSeconds);
  CLogHelper::Log(8, L"MsgrMgr::OnMsgrData_AddFriend()", L"%ls", text.c_str());
  if (MayAddBack(userId)) {
    DB::tFriend user;
    user.friend_id = userId;
    if (FindUser(user) > 0) funcMsgr_AddFriend(user);
  }
  AnnounceFriend(userId);
}

void MsgrMgr::OnMsgrData_RemoveFriend(int userId, const std::wstring&) {
  Tessel* core = Tessel::Instance();
  if (HWND chat = core->QueryFrame(FrameKind::kChat, userId, 0, nullptr)) core->CloseFrame(chat);
  pendingRequests_.erase(userId);
  DB::tFriend row;
  row.friend_id = userId;
  MsgrEvents::Guarded(L"MsgrMgr::OnMsgrData_RemoveFriend()", [&] { LocalDB::Instance().Delete(row); });
  AnnounceFriend(0);
}

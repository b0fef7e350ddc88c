// Information messages: composed in the dialog "dlgpostmsg.htm" and sent through the messenger
// server to online friends or to the whole organisation.
#include <boost/make_shared.hpp>

#include <cwchar>

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dialog.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgrEvents.h"

namespace {

typedef MSGR::InfoMessageT<MSGR::MsgrData> InfoMessage;

const int kMainFrame = 1001;
const int kNoticeSeconds = 3;
const wchar_t kAllOnline[] = L"在线机构用户";

std::wstring Value(htmlayout::named_values& values, const wchar_t* name) {
  const auto found = values.find(name);
  return found == values.end() ? std::wstring() : found->second.to_string();
}

// Shows the dialog with "msg_to" filled; the message composed, or null when it was cancelled.
boost::shared_ptr<InfoMessage> Compose(HWND owner, const std::wstring& recipients) {
  if (!::IsWindow(owner)) owner = Tessel::Instance()->QueryFrame(kMainFrame, 0, 0, nullptr);
  htmlayout::named_values values = {{L"msg_to", json::value(recipients)}};
  htmlayout::dialog dialog(owner);
  if (dialog.show_page(L"dlgpostmsg.htm", &values) != 1) return nullptr;
  auto message = boost::make_shared<InfoMessage>();
  message->info_id = CTools::CreateGuidString();
  message->text1 = Value(values, L"msg_title");
  message->kind = static_cast<int32_t>(std::wcstol(Value(values, L"msg_type").c_str(), nullptr, 10));
  message->link = Value(values, L"msg_url");
  message->text2 = Value(values, L"msg_content");
  return message;
}

}  // namespace

void MsgrMgr::PostInfoMessageTo(HWND owner, const std::vector<int>& friendIds) {
  std::vector<int> recipients;
  std::wstring names;
  for (int id : friendIds) {
    DB::tFriend row;
    row.friend_id = id;
    bool stored = false;
    MsgrEvents::Guarded(L"MsgrMgr::PostInfoMessageTo()", [&] { stored = LocalDB::Instance().Find(row); });
    if (!stored || !row.online) continue;
    recipients.push_back(id);
    names += (names.empty() ? L"" : L",") + row.fullname;
  }
  if (recipients.empty()) return;
  const boost::shared_ptr<InfoMessage> message = Compose(owner, names);
  if (!message) return;
  bool allSent = true;
  for (int id : recipients) allSent = Tessel::Instance()->SendToServer(id, message.get()) != 0 && allSent;
  // Told only when every recipient's send went out.
  if (allSent) ShowNotify(GetLanguageTable().GetText(L"MSGBOX_OK"), kNoticeSeconds);
}

void MsgrMgr::PostInfoMessage(HWND owner) {
  const boost::shared_ptr<InfoMessage> message = Compose(owner, kAllOnline);
  if (!message) return;
  Tessel* core = Tessel::Instance();
  if (core->SendToServer(core->GetMsgrServerId(), message.get()) != 0) {
    ShowNotify(GetLanguageTable().GetText(L"MSGBOX_OK"), kNoticeSeconds);
  }
}

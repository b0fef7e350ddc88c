// What the control sends: the send box's text, the automatic reply and files.
#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <cstring>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/managers/CTask_SendFile.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/framework/CTask_SendImage.h"
#include "Tessel/ui/framework/NVChatCtrl.h"

namespace {

typedef Netlib::TaskImpl<CTask_SendFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> SendFileTask;
typedef Netlib::TaskImpl<CTask_SendImage, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> SendImageTask;
const DWORD kImageFilter = 4;

}  // namespace

std::wstring NVChatCtrl::OwnAvatarPath() {
  const int own = Tessel::Instance()->GetUserId();
  return GetUserDataFolder(own, L"Users") + std::to_wstring(own) + L".jpg";
}

void NVChatCtrl::ActivateSendBox() {
  if (sendBox_.m_hWnd) ::PostMessageW(sendBox_.m_hWnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
}

void NVChatCtrl::OnSend() {
  if (!chatSwitch_) return;
  std::wstring text;
  if (!sendBox_.GetMessageText(text)) {
    ActivateSendBox();
    return;
  }
  if (banCounter_ != 0) return Notice(L"ERROR_BANTOPOST");
  // Counted in UTF-16 units, as every client of the conversation counts them.
  if (Platform::WideToUtf16(text).size() > kMaxTextLength) return Notice(L"ERROR_INPUT_TOOLONG");
  const DWORD now = GetTickCount();
  if (flood_ != 0 && now - lastSendTick_ < flood_) return Notice(L"ERROR_INPUT_TOOQUICK");
  if (flood_ != 0) lastSendTick_ = now;
  SendText(text);
  ActivateSendBox();
}

void NVChatCtrl::SendText(const std::wstring& text, bool automatic) {
  if (text.empty()) return;
  Tessel* core = Tessel::Instance();
  // Printed by the XML library, so names and texts with markup characters stay one body.
  TiXmlElement body("text");
  body.SetAttribute("id", Platform::WideToUtf8(CTools::CreateGuidString()).c_str());
  body.SetAttribute("from", Platform::WideToUtf8(core->GetFullname()).c_str());
  if (automatic) body.SetAttribute(kAutoReplyMark, "true");
  CTools::AppendCData(body, Platform::WideToUtf8(text));
  const std::wstring message = Platform::Utf8ToWide(CTools::XmlToString(body));
  const std::wstring targetName = target_.is_valid() ? target_.get_value().to_string() : std::wstring();
  const int targetId = targets_[targetName];
  if (owner_) owner_->OnSendMessage(targetId, message.c_str());
  AppendMessage(core->GetUserId(), core->GetFullname(), OwnAvatarPath(), targetId, targetName, message,
                _time64(nullptr));
  sendBox_.ClearText();
}

// Built once from the first chosen automatic text; later changes of the texts wait for the next
// control.
void NVChatCtrl::OnAutoReply() {
  if (autoReply_.empty()) {
    if (SameTextNoCase(GetAppConfig()->GetString(L"config", L"automsg"), L"false")) return;
    const std::vector<DB::tAutoText> texts = CommonMgr::Instance()->funcDB_GetAutoTexts(true);
    if (texts.empty()) return;
    autoReply_ = L"[" + GetLanguageTable().GetText(L"NAME_AUTOREPLY") + L"]" + texts.front().auto_text;
  }
  SendText(autoReply_, true);
}

bool NVChatCtrl::IsAutoReply(const std::wstring& messageXml) {
  TiXmlDocument document;
  document.Parse(Platform::WideToUtf8(messageXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* body = document.RootElement();
  if (!body) return false;
  const char* mark = body->Attribute(kAutoReplyMark);
  return mark && std::strcmp(mark, "true") == 0;
}

void NVChatCtrl::OnSendFile(const wchar_t* path) {
  const DWORD size = GetFileLength(path);
  if (size == 0 || size > kMaxFileSize) {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(size == 0 ? L"ERROR_FILE_EMPTY" : L"ERROR_FILE_TOOLARGE2"), 3);
    return;
  }
  SendFileTask* task = new SendFileTask();
  task->Init(m_hWnd, conversationId_, CTools::CreateGuidString(), path, 1);
  task->Execute(0);
}

// The chosen picture comes back through the control's own queue, as one from the meeting's
// screen tools would.
void NVChatCtrl::OnChooseImage() {
  std::wstring path;
  if (!CTools::FileDialog(m_hWnd, path, true, kImageFilter) || path.empty()) return;
  auto picture = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  picture->path = path;
  picture->name = GetFileNameFromPath(path.c_str());
  Tessel::Instance()->PostData(m_hWnd, picture);
}

// A copy is sent, so the user may change or remove the file while it is on its way.
void NVChatCtrl::OnImageFile(const std::wstring& path) {
  const std::wstring copy = CTools::CopyToTempFile(path.c_str());
  if (GetFileLength(copy.c_str()) == 0) return;
  SendImageTask* task = new SendImageTask();
  // Where no copy could be made the user's own file is sent, and it stays the user's.
  task->Init(m_hWnd, conversationId_, CTools::CreateGuidString(), copy, copy != path);
  task->Execute(0);
}

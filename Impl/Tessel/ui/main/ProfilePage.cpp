#include "Tessel/ui/main/ProfilePage.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/UserInfoChange.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/framework/HTMLHelper.h"
#include "Tessel/ui/framework/PageBrowsers.h"

using htmlayout::dom::element;

namespace {

// Where a press does not drag the window; every other point of the card does.
const char* const kNoDragIds[] = {"BTN_MINIMIZE", "BTN_MAXIMIZE", "BTN_CLOSE", "CTRL_AVATAR", "CTRL_PROFILE"};

}  // namespace

bool CProfilePage::IsSelf() const { return GetFrameKey1() == Tessel::Instance()->GetUserId(); }

std::wstring CProfilePage::GetCaption() const {
  return GetLanguageTable().GetText(IsSelf() ? L"CAPTION_USERINF" : L"CAPTION_FRIENDINF");
}

LRESULT CProfilePage::OnDocumentComplete() {
  ClearNoDragElements();
  element root = GetRootElement();
  for (const char* id : kNoDragIds) {
    if (root.is_valid() && root.find_first("[id='%s']", id).is_valid()) AddNoDragElement(id);
  }
  // The card carries its own caption bar.
  if (element title = root.is_valid() ? root.find_first(".caption .title") : element()) title.set_text(GetCaption());
  return CCfgPage::OnDocumentComplete();
}

LRESULT CProfilePage::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_PROFILE") return 0;
  // The address needs the user's e-mail.
  Reload();
  std::wstring url = GetAppConfig()->GetString(L"im", IsSelf() ? L"user_profile" : L"friend_profile");
  if (url.empty()) return 0;
  CTools::ExpandUrl(url, GetFrameKey1(), email_.c_str());
  request->outControlHwnd = PageBrowsers::Create(browser_, request->inHwndParent, url.c_str());
  return 0;
}

LRESULT CProfilePage::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  PageBrowsers::DestroyControl(notice, {&browser_});
  return 0;
}

BOOL CProfilePage::PreTranslateMessage(MSG* msg) { return PageBrowsers::ForwardToFocused(msg, {&browser_}); }

BOOL CProfilePage::Reload() {
  Tessel* core = Tessel::Instance();
  if (IsSelf()) {
    email_ = core->GetEmail();
    name_ = core->GetFullname();
    personmsg_ = core->GetPersonmsg();
  } else {
    DB::tFriend row;
    row.friend_id = GetFrameKey1();
    if (!CommonMgr::Instance()->funcDB_FindFriend(row, GetFrameKey2())) return FALSE;
    email_ = row.email;
    name_ = row.nickname.empty() ? row.fullname : row.nickname;
    personmsg_ = row.personmsg;
  }
  element root = GetRootElement();
  if (!root.is_valid()) return TRUE;
  if (element name = root.find_first("[id='TEXT_FULLNAME']")) name.set_text(name_);
  if (element message = root.find_first("[id='TEXT_PERSONMSG']")) message.set_text(personmsg_);
  ShowAvatar();
  return TRUE;
}

// A stored picture file of the user, else the client's own default picture. The view reads a
// "file://" address only for a picture inside the user data folder.
void CProfilePage::ShowAvatar() {
  element avatar = GetRootElement().find_first("[id='CTRL_AVATAR']");
  if (!avatar.is_valid()) return;
  const std::wstring stored = CommonMgr::Instance()->funcDB_GetPhotoFile(GetFrameKey1());
  avatar.set_style_attribute("background-image",
                             !stored.empty() ? htmlayout::CssUrl(L"file://" + stored).c_str() : L"url(user_logo.png)");
  avatar.update();
}

void CProfilePage::Update() {
  if (IsSelf()) RefreshOwnProfile();
}

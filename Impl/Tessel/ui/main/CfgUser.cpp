#include "Tessel/ui/main/CfgUser.h"

#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dom.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/UserInfoChange.h"
#include "Tessel/ui/framework/PageBrowsers.h"

namespace {

struct BrowserSlot {
  const wchar_t* widget;
  const wchar_t* key;     // in section "im"
  const char* tab;        // hidden when the key is empty
  NVWebCtrl CCfgUser::*browser;
};

}  // namespace

std::wstring CCfgUser::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_USERINF"); }

LRESULT CCfgUser::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  static const BrowserSlot kSlots[] = {
      {L"CTRL_EDITINFO", L"user_info", "div[panel='panel-id1']", &CCfgUser::info_},
      {L"CTRL_EDITPWD", L"user_pwd", "div[panel='panel-id4']", &CCfgUser::password_},
      {L"CTRL_EDITHEAD", L"user_head", "div[panel='panel-id3']", &CCfgUser::head_},
      {L"CTRL_EDITMORE", L"more", "div[panel='panel-id2']", &CCfgUser::more_},
  };
  htmlayout::dom::element widget(request->helement);
  const std::wstring id = widget.attribute("id");
  for (const BrowserSlot& slot : kSlots) {
    if (id != slot.widget) continue;
    std::wstring url = GetAppConfig()->GetString(L"im", slot.key);
    if (url.empty()) {
      htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
      if (htmlayout::dom::element tab = root.find_first(slot.tab)) tab.set_style_attribute("display", L"none");
      return 0;
    }
    CTools::ExpandUrl(url, 0, nullptr);
    request->outControlHwnd = PageBrowsers::Create(this->*slot.browser, request->inHwndParent, url.c_str());
    return 0;
  }
  return 0;
}

LRESULT CCfgUser::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  PageBrowsers::DestroyControl(notice, {&info_, &password_, &head_, &more_});
  return 0;
}

BOOL CCfgUser::PreTranslateMessage(MSG* msg) {
  return PageBrowsers::ForwardToFocused(msg, {&info_, &more_, &head_, &password_});
}

BOOL CCfgUser::Reload() {
  htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
  htmlayout::dom::element auth = root.is_valid() ? root.find_first("[id='CTRL_FRIENDAUTH']") : htmlayout::dom::element();
  if (auth.is_valid()) htmlayout::set_value(auth, json::value(Tessel::Instance()->GetFlags()));
  return 1;
}

void CCfgUser::Update() {
  info_.CallScript(L"Action", {});
  more_.CallScript(L"Action", {});
  // The web pages may have changed the name and the personal message on the directory server.
  RefreshOwnProfile();
  SendFriendAuth();
}

void CCfgUser::SendFriendAuth() {
  htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
  htmlayout::dom::element auth = root.is_valid() ? root.find_first("[id='CTRL_FRIENDAUTH']") : htmlayout::dom::element();
  ChangeFriendAuth(auth.is_valid() ? IntegerValue(htmlayout::get_value(auth)) : 0);
}

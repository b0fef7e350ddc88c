#include "Tessel/ui/framework/CfgInfo.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Dom.h"
#include "Tessel/ui/framework/PageBrowsers.h"

std::wstring CCfgInfo::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_INFO"); }

LRESULT CCfgInfo::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const std::wstring id = htmlayout::dom::element(request->helement).attribute("id");
  NVWebCtrl* browser = id == L"CTRL_REQUEST" ? &request_ : id == L"CTRL_SYSTEM" ? &system_ : id == L"CTRL_NEWS" ? &news_ : nullptr;
  if (!browser) return 0;
  const std::wstring home = GetAppConfig()->GetString(L"im", L"home");
  request->outControlHwnd = PageBrowsers::Create(*browser, request->inHwndParent, home.c_str());
  return 0;
}

LRESULT CCfgInfo::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  PageBrowsers::DestroyControl(notice, {&request_, &system_, &news_});
  return 0;
}

BOOL CCfgInfo::PreTranslateMessage(MSG* msg) { return PageBrowsers::ForwardToFocused(msg, {&request_, &system_, &news_}); }

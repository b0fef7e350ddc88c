#include "Tessel/ui/chat/ChatPageInfo.h"

#include "Common/ConfigMgr.h"
#include "Platform/htmlayout/Dom.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/framework/PageBrowsers.h"

using htmlayout::dom::element;

CChatPage_Info::~CChatPage_Info() {
  // The browsers go before the page that holds them.
  if (friendInfo_.IsWindow()) friendInfo_.DestroyWindow();
  if (classInfo_.IsWindow()) classInfo_.DestroyWindow();
  if (IsWindow()) DestroyWindow();
}

// The peer's pages are someone else's view of the peer: they get the peer's id and e-mail, never
// the user's password or token.
std::wstring CChatPage_Info::PeerUrl(const wchar_t* key) {
  std::wstring url = GetAppConfig()->GetString(L"im", key);
  if (url.empty()) return url;
  const DB::tFriend& peer = client_.GetFriend();
  CTools::ExpandUrl(url, peer.friend_id, peer.email.c_str(), false);
  return url;
}

LRESULT CChatPage_Info::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  element widget(request->helement);
  const std::wstring id = widget.attribute("id");
  NVWebCtrl* browser = id == L"CTRL_FRIENDINFO" ? &friendInfo_ : id == L"CTRL_CLASSINFO" ? &classInfo_ : nullptr;
  if (!browser) return 0;
  const std::wstring url = PeerUrl(browser == &friendInfo_ ? L"user_mini" : L"user_course");
  if (url.empty()) {
    widget.set_attribute("empty", L"true");
    return 0;
  }
  request->outControlHwnd = PageBrowsers::Create(*browser, request->inHwndParent, url.c_str());
  return 0;
}

LRESULT CChatPage_Info::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  PageBrowsers::DestroyControl(notice, {&friendInfo_, &classInfo_});
  return 0;
}

BOOL CChatPage_Info::PreTranslateMessage(MSG* msg) {
  return PageBrowsers::ForwardToFocused(msg, {&friendInfo_, &classInfo_});
}

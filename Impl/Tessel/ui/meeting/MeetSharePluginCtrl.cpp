#include "Tessel/ui/meeting/MeetSharePluginCtrl.h"

#include "Platform/user/User.h"
#include "Tessel/meeting/MeetCore.h"

using htmlayout::dom::element;

LRESULT CMeetSharePluginCtrl::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != pageElement_) return 0;
  const HWND page = CreatePage(pageId_, shareType_, creator_, localPath_, fileUrl_);
  if (!page || !::IsWindow(page)) return 0;
  request->outControlHwnd = page;
  pageWindow_ = page;
  return 0;
}

// The page goes with the control's window, not with the engine's element.
LRESULT CMeetSharePluginCtrl::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!pageWindow_ || notice->inoutControlHwnd != pageWindow_) return 0;
  ClosePage();
  notice->inoutControlHwnd = nullptr;
  return 0;
}

HWND CMeetSharePluginCtrl::CreatePluginPage(ULONG pageId, int type, ULONG creator) {
  if (!ctrl_) return nullptr;
  ctrl_->SetHost(hostId_);
  LONG_PTR page = 0;
  ctrl_->CreatePage(m_hWnd, pageId, static_cast<ULONG>(type), static_cast<ULONG>(MEET::SelfUserId()), creator,
                      &page);
  return reinterpret_cast<HWND>(page);
}

void CMeetSharePluginCtrl::ClosePage() {
  if (ctrl_ && m_hWnd && ::IsWindow(m_hWnd)) ctrl_->ClosePage(0);
}

void CMeetSharePluginCtrl::SendPageInfo(const char* text, int length) {
  if (!owner_) return;
  if (text && length > 0) {
    owner_->ForwardPageInfo(pageId_, std::string(text, static_cast<size_t>(length)));
    return;
  }
  char* own = nullptr;
  if (AllocPageInfo(&own) > 0 && own) {
    owner_->ForwardPageInfo(pageId_, own);
    FreePageInfo(own);
  }
}

UINT CMeetSharePluginCtrl::AllocPageInfo(char** text) { return ctrl_ ? ctrl_->AllocPageInfo(text) : 0; }

void CMeetSharePluginCtrl::FreePageInfo(char* text) {
  if (ctrl_) ctrl_->FreePageInfo(text);
}

void CMeetSharePluginCtrl::ParsePageInfo(const char* text, int) {
  if (ctrl_) ctrl_->ParsePageInfo(text);
}

void CMeetSharePluginCtrl::SetHost(ULONG userId) {
  hostId_ = userId;
  if (ctrl_) ctrl_->SetHost(userId);
  SetBodyAttribute("host", Presenting() ? L"true" : L"false");
}

bool CMeetSharePluginCtrl::Presenting() const {
  return hostId_ != 0 && hostId_ == static_cast<ULONG>(MEET::SelfUserId());
}

void CMeetSharePluginCtrl::RefreshPageSelector() {
  element select = GetRootElement().find_first("[id='CTRL_PAGE_SELECT']");
  element list = select.is_valid() ? select.find_first("popup[type='select']") : element();
  if (!list.is_valid()) return;
  list.clear();
  const int count = GetPageCount();
  const int current = GetCurrentPosition();
  for (int n = 1; n <= count; ++n) {
    const std::wstring text = std::to_wstring(n) + L"/" + std::to_wstring(count);
    element option = element::create("option", text.c_str());
    option.set_attribute("value", text.c_str());
    if (n == current) option.set_attribute("selected", L"");
    list.append(option);
    if (n != current) continue;
    if (element caption = select.find_first("caption")) caption.set_text(text);
    select.set_value(json::value(text));
  }
  GetRootElement().update(true);
}

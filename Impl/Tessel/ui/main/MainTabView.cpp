#include "Tessel/ui/main/MainTabView.h"

#include <cwctype>

#include <boost/make_shared.hpp>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/main/CTask_LoadApp.h"
#include "Tessel/ui/main/CTask_LoadApps.h"
#include "Tessel/ui/main/WebLinks.h"

using htmlayout::dom::element;

namespace {

typedef Netlib::TaskImpl<CTask_LoadApps, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    LoadAppsTask;
typedef Netlib::TaskImpl<CTask_LoadApp, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    LoadAppTask;

bool IsPictureName(const std::wstring& name) {
  if (name.empty()) return false;
  for (wchar_t c : name) {
    if (!std::iswalnum(c) && c != L'_' && c != L'-' && c != L'.') return false;
  }
  return true;
}

// An application's icon as one quoted CSS address: a web address or a picture of the client's
// own; none for anything else (the list is a downloaded document).
std::wstring IconStyle(const std::wstring& icon) {
  if (!IsWebAddress(icon) && !IsPictureName(icon)) return std::wstring();
  std::wstring out = L"url('";
  for (wchar_t c : icon) {
    if (c < 0x20) continue;
    if (c == L'\\' || c == L'\'') out += L'\\';
    out += c;
  }
  return out + L"')";
}

std::wstring Numbered(const wchar_t* prefix, int n) { return prefix + std::to_wstring(n); }

element Div(const wchar_t* cls = nullptr) {
  element div = element::create("div");
  if (cls) div.set_attribute("class", cls);
  return div;
}

}  // namespace

BOOL CMainTabView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTMLView<CMainTabView>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (message == UI::AppsT<UI::UiData>::kType) {
    result = OnApps(reinterpret_cast<SmartData::IData*>(wParam));
    if (lParam) *reinterpret_cast<int32_t*>(lParam) = 1;
    return TRUE;
  }
  const bool uiEvent = message >= CMainTreeView::kFirstUiEvent && message <= CMainTreeView::kLastUiEvent;
  const bool msgrEvent = message >= kFirstMsgrEvent && message <= kLastMsgrEvent;
  if (!uiEvent && !msgrEvent) return FALSE;
  return trees_.ProcessWindowMessage(trees_.m_hWnd, message, wParam, lParam, result, 0);
}

LRESULT CMainTabView::OnDocumentComplete() {
  LoadTabs();
  return 0;
}

void CMainTabView::LoadTabs() {
  if (GetAppConfig()->GetInt(L"config", L"enableminipage", 0) == 0) return;
  if (!tabs_.empty() || loadStarted_) return;
  const std::wstring url = GetAppConfig()->GetString(L"url", L"tabs");
  if (url.empty()) return;
  loadStarted_ = true;
  auto* task = new LoadAppsTask();
  task->Init(m_hWnd, url.c_str());
  task->Execute(kLoadDelaySeconds);
}

LRESULT CMainTabView::OnApps(SmartData::IData* data) {
  const auto* apps = dynamic_cast<const UI::AppsT<UI::UiData>*>(data);
  if (!apps) return 0;
  for (size_t i = 0; i < apps->apps.size(); ++i) {
    const auto& app = apps->apps[i];
    TabItem item;
    item.position = static_cast<int>(i);
    item.icon = app.icon;
    item.hint = app.hint;
    item.url = app.url;
    item.command = app.command;
    item.valid = app.valid;
    AddTab(item);
  }
  return 0;
}

int CMainTabView::AddTab(const TabItem& item) {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i].url == item.url) return static_cast<int>(i);
  }
  tabs_.push_back(item);
  const int n = static_cast<int>(tabs_.size());
  element tabs = FindById(L"mini_tabs");
  element strip = tabs.find_first("div[class='strip']");
  if (!tabs.is_valid() || !strip.is_valid()) return 0;
  strip.set_style_attribute("display", L"block");
  tabs.set_attribute("apps", L"true");  // the panels make room for the strip
  // The item is made whole before it enters the strip: its behaviour (the command) is given to it
  // by the page's style as it enters.
  element entry = Div();
  element icon = Div(L"icon");
  entry.append(icon);
  const std::wstring style = IconStyle(item.icon);
  if (!style.empty()) icon.set_style_attribute("foreground-image", style.c_str());
  element text = Div(L"text");
  entry.append(text);
  text.set_text(item.hint);
  entry.set_attribute("title", item.hint.c_str());
  const std::wstring panelId = Numbered(L"panel-id", n);
  const bool page = SameTextNoCase(item.command, L"addpage");
  if (page) {
    entry.set_attribute("panel", panelId.c_str());
  } else {
    entry.set_attribute("class", L"command");
    entry.set_attribute("id", panelId.c_str());
    entry.set_attribute("command", item.command.c_str());
    entry.set_attribute("url", item.url.c_str());
  }
  strip.insert(entry, static_cast<unsigned>(item.position + 1));
  if (page) {
    element panel = Div();
    panel.set_attribute("name", panelId.c_str());
    element widget = element::create("widget");
    widget.set_attribute("type", L"control");
    widget.set_attribute("id", Numbered(L"webctrl_", n).c_str());
    panel.append(widget);
    tabs.append(panel);
  }
  tabs.update();
  return n;
}

LRESULT CMainTabView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  element widget(request->helement);
  const std::wstring id = widget.attribute("id");
  if (id == L"CTRL_TREES") {
    RECT rect{0, 0, 0, 0};
    request->outControlHwnd = trees_.Create(request->inHwndParent, rect, nullptr, kViewStyle, 0, kTreesControlId);
    return 0;
  }
  request->outControlHwnd = CreateBrowser(id, widget.attribute("type"), request->inHwndParent);
  return 0;
}

HWND CMainTabView::CreateBrowser(const std::wstring& id, const std::wstring& type, HWND parent) {
  int n = 0;
  if (swscanf(id.c_str(), L"webctrl_%d", &n) != 1 || n < 1 || type != L"control") return nullptr;
  if (static_cast<size_t>(n) > tabs_.size()) return nullptr;
  TabItem& item = tabs_[static_cast<size_t>(n - 1)];
  // A record without the valid flag shows nothing in its panel.
  if (!item.valid || (item.browser && ::IsWindow(item.browser))) return nullptr;
  auto browser = std::make_shared<NVWebCtrl>();
  RECT rect{0, 0, 0, 0};
  HWND window = browser->Create(parent, rect, item.url.c_str());
  if (!window) return nullptr;
  item.browser = window;
  browsers_[window] = browser;
  return window;
}

LRESULT CMainTabView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window) return 0;
  if (window == trees_.m_hWnd) {
    notice->inoutControlHwnd = nullptr;
    ::DestroyWindow(window);
    return 0;
  }
  auto found = browsers_.find(window);
  if (found == browsers_.end()) return 0;
  notice->inoutControlHwnd = nullptr;
  ::DestroyWindow(window);
  for (TabItem& item : tabs_) {
    if (item.browser == window) item.browser = nullptr;
  }
  browsers_.erase(found);
  return 0;
}

LRESULT CMainTabView::OnDestoryPage() {
  for (auto& entry : browsers_) {
    if (::IsWindow(entry.first)) ::DestroyWindow(entry.first);
  }
  browsers_.clear();
  for (TabItem& item : tabs_) item.browser = nullptr;
  return CHTMLView<CMainTabView>::OnDestoryPage();
}

int CMainTabView::OnOpenApp(const wchar_t* url) {
  if (!url || !*url) return 0;
  Tessel* core = Tessel::Instance();
  auto command = boost::make_shared<CTask_LoadApp::Command>();
  command->command = L"dologin";
  const std::pair<const wchar_t*, std::wstring> params[] = {
      {L"user", core->GetAccount()}, {L"password", core->GetPassword()}, {L"domain", GetDomainList()->GetDefault()}};
  for (const auto& param : params) {
    UI::UrlCommandParamT<SmartData::IData> p;
    p.name = param.first;
    p.value = param.second;
    command->params.push_back(p);
  }
  auto* task = new LoadAppTask();
  task->Init(url, nullptr, command);
  task->Execute(0);
  return 0;
}

int CMainTabView::OnOpenLink(const wchar_t* url) {
  WebLinks::FollowInBrowser(url);
  return 0;
}

int CMainTabView::OnPopupLink(const wchar_t* url) {
  WebLinks::FollowInWebWindow(url);
  return 0;
}
